// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/storage_error.h"
#include "storage/stored_folder.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace varnelo {

QString record_path(const QString& dir);

// The old records are copied in pieces of this many bytes: against 128 KiB
// and 4 MiB, 1 MiB pieces brought a save into a 256 MiB record file closest
// to a plain copy with the same syncs (script/bench).
constexpr qint64 record_copy_chunk_size = 1024 * 1024;

// Told, from the thread that saves, how many bytes of the old records have
// been copied so far, and of how many.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// "2026/12/12 9:05:07": local date and time of a record.
QString record_time_stamp(const QDateTime& now);

// Puts a record (time stamp, then the report) at the top of the record file,
// above the older records and separated from them by one empty line. A new
// file begins with the header line. The old content is carried along byte
// for byte, except that a CR not followed by LF becomes CR LF; it is
// streamed, never held in memory whole, and `progress` hears of each piece.
// The file is replaced atomically: on any failure it stays exactly as it was.
// When the file changed while it was copied (a computer whose locks this one
// cannot see saved meanwhile), nothing is replaced and the save starts again
// from a fresh read, a few times at most. `lock_taken_over_from` hears of a
// save lock that another computer left and this save took over.
[[nodiscard]] StorageStatus put_record_on_top(FileSystem& fs, const StoredFolder& dir,
                                              const QString& report_text, const QDateTime& now,
                                              const CopyProgress& progress = {},
                                              QString* lock_taken_over_from = nullptr);

// How many times a save starts afresh when the file changed meanwhile.
constexpr int record_save_attempts = 5;

} // namespace varnelo
