// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>

namespace varnelo {

// Answers --help (-h, -?) and --version (-v) on standard output, in Japanese
// under a Japanese locale, and runs --fit (fit_command.h), before any window
// or display exists. Returns the exit status when the command line asked for
// one of them; nothing when the window should start (any other argument is
// left to Qt, as before).
std::optional<int> answer_command_line(int argc, const char* const* argv);

} // namespace varnelo
