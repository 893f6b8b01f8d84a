// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/storage_error.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace varnelo {

struct ProgramDirectoryChoice {
    // Holds both stored files. Empty when the program's directory cannot be
    // used and there is no per-user folder either: no place for the files.
    QString dir;
    // `dir` is the per-user folder, not the program's own directory.
    bool per_user = false;
    // What this start copied from the program's directory into the per-user
    // folder (file names), and the copies that failed (file and reason);
    // these are tried again at the next start.
    QStringList copied;
    std::vector<StorageError> copy_failures;
};

// Whether `file` is still to be carried over from the program's directory
// `from` into the per-user folder `to`: `from` has it as a regular file, `to`
// has nothing of that name and it was never carried over into `to` before
// (a small marker file there remembers that, so that a per-user file the
// operator archives, moves or deletes starts anew). Never while `from` is
// empty.
bool carry_over_pending(FileSystem& fs, const QString& from, const QString& to, StoredFile file);

// Copies `file` from `from` into `to`, byte for byte, while the copy is
// pending (see carry_over_pending); `copied` tells whether it did. Never
// copies over anything in `to`.
[[nodiscard]] StorageStatus carry_over_stored_file(FileSystem& fs, const QString& from,
                                                   const QString& to, StoredFile file,
                                                   bool& copied);

// The directory that holds both stored files: the program's own directory
// `executable_dir` (see executable_directory()) when files can be created
// there and it is not an installed copy's system directory; otherwise the
// per-user folder `user_dir` (see user_data_directory()), created when
// missing, never the working directory. A stored file that the per-user
// folder lacks while the program's directory has it is copied over byte for
// byte, once (see carry_over_pending); a file already there is never copied
// over. This user's stale temporary files of a killed save are removed from
// the chosen directory.
ProgramDirectoryChoice choose_program_directory(FileSystem& fs, const QString& executable_dir,
                                                const QString& user_dir);

} // namespace varnelo
