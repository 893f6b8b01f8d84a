// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace varnelo {

// The longest text a single-line box takes: the default limit of a Windows
// edit box, which the settings file keeps whole (settings_line_limit).
constexpr int input_box_limit = 32767;

} // namespace varnelo
