// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace varnelo {

// Whether this build runs on Windows, for code that differs between the
// systems only in a value (a locale's name, the program that opens a file).
// Code that differs in the calls it makes lives in _posix/_windows files.
#ifdef Q_OS_WIN
inline constexpr bool built_for_windows = true;
#else
inline constexpr bool built_for_windows = false;
#endif

} // namespace varnelo
