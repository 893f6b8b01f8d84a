// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace varnelo {

// The directory that holds the running program file, found from the system
// (/proc/self/exe, GetModuleFileNameW), never from the working directory or
// argv[0]. Empty when it cannot be found or has no exact text form (a name
// that is not valid in the system's file name encoding).
QString executable_directory();

// Whether `dir` lies among the system's own files, where an installed copy's
// program file is: no place for one user's settings, whoever runs it.
bool is_system_directory(const QString& dir);

// How the operator finds the program's manual: its manual page on Linux,
// the read-me beside the program on Windows.
QString manual_reference();

} // namespace varnelo
