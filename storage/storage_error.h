// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <optional>

namespace varnelo {

// The program's stored files: the settings, the records, and the tolerance
// the window judges its diameter against (kept apart from the settings,
// whose thirteen lines stay as they are).
enum class StoredFile { settings, records, tolerance };

// Its name in the folder that holds it: "zofspcalc.ini", "sp-dbase.txt",
// "varnelo-tolerance.ini".
QString stored_file_name(StoredFile file);

// A stored file that could not be created, read or written: which file, and
// the system's reason. Whatever failed on the way (the folder, the lock
// file, a temporary file), the error concerns and names the stored file;
// `reason` tells the rest. Unless `reason` says otherwise, the stored file is
// as it was: the one exception is a save whose directory could not be synced
// after the new content was already renamed into place.
struct StorageError {
    StoredFile file;
    QString path; // of the stored file
    QString reason;
    // The directory's lock is held by another save: nothing was touched, and
    // the same save may succeed when tried again.
    bool in_use = false;
    // With `in_use`: the computer whose save holds the folder, when it is
    // another one sharing it.
    QString held_by = {};
    // The stored file changed after it was read (a computer whose locks this
    // one cannot see saved meanwhile): nothing was replaced, and the save
    // may start again from a fresh read.
    bool changed_meanwhile = false;
};

// Empty on success.
using StorageStatus = std::optional<StorageError>;

} // namespace varnelo
