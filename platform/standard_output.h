// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace varnelo {

// Writes `text` to the program's standard output, as UTF-8 (a Windows
// console the program was started from gets it as UTF-16). Returns whether
// all of it was written: a closed or full output is a failure.
bool write_standard_output(const QString& text);

// The same for standard error, where refusals and usage errors go.
bool write_standard_error(const QString& text);

} // namespace varnelo
