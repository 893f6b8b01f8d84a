// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"

#include <QString>
#include <optional>
#include <utility>

namespace varnelo {

// The folder that holds the stored files. With `identity`, the folder found
// there when the program started: a network share that was disconnected
// since, or unmounted to leave an empty mount point at the same path, is
// then refused instead of receiving a new file of its own.
struct StoredFolder {
    // Whatever folder the path leads to at each save.
    StoredFolder(QString path) : path(std::move(path)) {}
    StoredFolder(QString path, std::optional<FileIdentity> identity)
        : path(std::move(path)), identity(identity) {}

    QString path;
    std::optional<FileIdentity> identity;
};

// The folder at `path` as it is now, to be held to from then on; without an
// identity when it cannot be opened now.
StoredFolder pinned_folder(FileSystem& fs, const QString& path);

} // namespace varnelo
