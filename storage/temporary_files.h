// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"

#include <QString>
#include <chrono>

namespace varnelo {

// The temporary file a save of the stored file `stored_name` writes first:
// ".sp-dbase.txt.varnelo-tmp-HHHHHHHH-PID-XXXXXX", naming (by a short tag)
// the computer and the process that write it, so that a later start can
// tell a file left by a killed save from one another computer is writing.
QString temporary_file_name(const QString& stored_name, const QString& host, qint64 pid,
                            const QString& suffix);

// A temporary file whose writer cannot be told (an earlier version's, or
// another computer's) is left over once untouched for this long.
constexpr std::chrono::hours temporary_file_left_over_after{24};

// Removes what a save that was killed may have left: this user's temporary
// files of the stored files, only while no save holds the lock, and of
// those only the ones this computer wrote in a process that has ended, or
// that nobody has written to for `temporary_file_left_over_after`. A file
// another computer is writing stays. No other name is ever removed. What
// cannot be removed now (the lock held, the folder unreadable) stays for
// the next start.
void remove_stale_temporary_files(FileSystem& fs, const QString& dir);

} // namespace varnelo
