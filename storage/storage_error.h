// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <optional>

namespace varnelo {

// A stored file that could not be created, read or written: which file, and
// the system's reason. Unless `reason` says otherwise, the stored file is as
// it was: the one exception is a save whose directory could not be synced
// after the new content was already renamed into place.
struct StorageError {
    QString path;
    QString reason;
    // The directory's lock is held by another save: nothing was touched, and
    // the same save may succeed when tried again.
    bool in_use = false;
};

// Empty on success.
using StorageStatus = std::optional<StorageError>;

} // namespace varnelo
