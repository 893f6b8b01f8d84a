// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

namespace varnelo {

// The running program file, found from the system (/proc/self/exe, or where
// /proc is not mounted the absolute name the program was started by;
// GetModuleFileNameW), never from the working directory or argv[0]: its
// canonical path in the system's own file name encoding (UTF-16 as UTF-8 on
// Windows). Empty when it cannot be found or was deleted.
QByteArray program_file_native();

// The directory that holds the running program file (see
// program_file_native()). Empty when it cannot be found or has no exact text
// form (a name that is not valid in the system's file name encoding).
QString executable_directory();

// The first argument to build the Qt application object with in place of
// `given` (the program's own, or null), so that Qt never takes the program's
// folder from how the program was named. Empty where Qt finds the program
// file by itself (Windows): `given` stands. Elsewhere Qt reads the first
// argument where /proc does not tell: the program file
// (program_file_native()) is named, or where that is not known a name below
// the root that Qt finds nothing at, or the root itself; either way the
// folder Qt then takes for the program's is the root.
QByteArray program_name_for_qt(const char* given);

// Whether `dir` lies among the system's own files, where an installed copy's
// program file is: no place for one user's settings, whoever runs it.
bool is_system_directory(const QString& dir);

// How the operator finds the program's manual: its manual page on Linux,
// the read-me beside the program on Windows.
QString manual_reference();

// The process's working directory, left for a moment and then gone back to
// when this object ends.
class WorkingDirectoryDetour {
  public:
    WorkingDirectoryDetour();
    ~WorkingDirectoryDetour();
    WorkingDirectoryDetour(const WorkingDirectoryDetour&) = delete;
    WorkingDirectoryDetour& operator=(const WorkingDirectoryDetour&) = delete;

    // Makes the folder of the program file the working directory, or the
    // file system's root where that folder is not known or cannot be
    // entered. True for the program's folder.
    bool enter_program_folder();

  private:
    // A descriptor of the directory left (POSIX), or its path (Windows).
    long long left_ = -1;
    QString left_path_;
};

} // namespace varnelo
