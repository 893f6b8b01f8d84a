// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/tolerance_limits.h"
#include "platform/file_system.h"
#include "storage/storage_error.h"
#include "storage/stored_folder.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnelo {

// The tolerance the window judges its diameter against, kept between runs
// in "varnelo-tolerance.ini" beside the settings file: code page 932 text
// with CR LF line ends, as the other stored files are.
//
//   Varnelo 公差
//   呼び寸法:20
//   公差:H7
//   (a line that tells the operator what the file is for)
//
// The nominal size and the tolerance are written in the canonical form of
// tolerance_text(), which reads back to the same limits. No file: no
// tolerance.
QString tolerance_path(const QString& dir);

// A larger file cannot be one the program wrote: it is damaged.
constexpr qint64 tolerance_size_limit = 64 * 1024;

struct ToleranceReadResult {
    // None: no file, or one that could not be used (below).
    std::optional<ToleranceLimits> limits;
    // The file is there but could not be read (a folder or a link in its
    // place, no permission, a disk error).
    StorageStatus error;
    // The file was read but holds no tolerance the program wrote (another
    // text, a refused value, too large). It stays as it is until a
    // tolerance is set.
    bool damaged = false;
};

// Reads the file without the lock (it is replaced whole, never written in
// place) and never through a link.
[[nodiscard]] ToleranceReadResult read_tolerance_file(FileSystem& fs, const QString& dir);

// The file's bytes for `limits`.
QByteArray tolerance_content(const ToleranceLimits& limits);

// Replaces the file whole under the folder's lock (AtomicFileWriter); on
// failure the old file is unchanged.
[[nodiscard]] StorageStatus write_tolerance_file(FileSystem& fs, const StoredFolder& dir,
                                                 const ToleranceLimits& limits);

// Removes the file under the folder's lock; no file is no failure. A link
// or a folder in its place is refused and stays.
[[nodiscard]] StorageStatus remove_tolerance_file(FileSystem& fs, const StoredFolder& dir);

} // namespace varnelo
