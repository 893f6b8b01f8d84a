// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/stored_folder.h"

namespace varnelo {

// An empty path, or a folder that cannot be opened now, gives a StoredFolder without identity,
// which follows the path at each save. An identity is kept only when it could be read.
StoredFolder pinned_folder(FileSystem& fs, const QString& path) {
    NativeHandle handle = invalid_handle;
    if (path.isEmpty() || fs.open_directory(path, handle))
        return StoredFolder(path);
    FileIdentity identity;
    const bool known = !fs.identity(handle, identity);
    (void)fs.close_directory(handle);
    return known ? StoredFolder(path, identity) : StoredFolder(path);
}

} // namespace varnelo
