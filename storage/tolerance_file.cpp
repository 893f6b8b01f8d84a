// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/tolerance_file.h"

#include "core/tolerance/exact_length.h"
#include "core/tolerance/tolerance_report.h"
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/text_lines.h"

#include <QDir>
#include <QScopeGuard>
#include <variant>

namespace varnelo {

namespace {

const QString tolerance_file_name = stored_file_name(StoredFile::tolerance);

// The first line must equal `header` exactly. The two keys start the value lines, and the note is
// written but never checked when read.
const QString header = QStringLiteral("Varnelo 公差");
const QString nominal_key = QStringLiteral("呼び寸法:");
const QString tolerance_key = QStringLiteral("公差:");
const QString note = QStringLiteral("公差判定の呼び寸法(mm)と公差(上の許容差/下の許容差、"
                                    "または公差クラス)を記憶しています。"
                                    "このﾌｧｲﾙを削除すると、公差なしで起動します。");

// Reads the whole file into `bytes`; `too_large` when it is larger than a
// tolerance file can be. `missing`: there is no file of that name.
StorageStatus read_bounded(FileSystem& fs, const QString& dir, QByteArray& bytes, bool& too_large,
                           bool& missing) {
    // Unlike the settings reader, this one looks at the entry before opening it, so a missing file
    // is reported through `missing` rather than as an error.
    const QString path = tolerance_path(dir);
    DirectoryHandle handle{invalid_handle, dir};
    if (auto error = fs.open_directory(dir, handle.handle))
        return StorageError{StoredFile::tolerance, path, error->reason};
    // The guard closes the folder on every return. The file's guard, declared later, runs first,
    // so the file is closed before its folder.
    const auto close_directory = qScopeGuard([&] { (void)fs.close_directory(handle.handle); });
    EntryKind kind = EntryKind::missing;
    if (auto error = fs.entry_kind(handle, tolerance_file_name, kind))
        return StorageError{StoredFile::tolerance, path, error->reason};
    if (kind == EntryKind::missing) {
        missing = true;
        return std::nullopt;
    }
    NativeHandle file = invalid_handle;
    if (auto error = fs.open_for_reading(handle, tolerance_file_name, file)) {
        // Gone between the two looks: as good as never there.
        if (error->kind == FileErrorKind::not_found) {
            missing = true;
            return std::nullopt;
        }
        return stored_file_error(StoredFile::tolerance, path, *error);
    }
    const auto close_file = qScopeGuard([&] { (void)fs.close(file); });
    // One byte more than allowed tells a file that is too large.
    bytes.resize(tolerance_size_limit + 1);
    qint64 total = 0;
    while (total < bytes.size()) {
        qint64 got = 0;
        // On a read error `bytes` stays at its enlarged size, but read_tolerance_file() returns
        // before looking at it.
        if (auto error = fs.read(file, bytes.data() + total, bytes.size() - total, got))
            return StorageError{StoredFile::tolerance, path, error->reason};
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    too_large = total > tolerance_size_limit;
    return std::nullopt;
}

// The tolerance the lines hold, if they are a tolerance file's.
std::optional<ToleranceLimits> parse_lines(QByteArrayView bytes) {
    // After the header, the key lines may come in any order. Lines that start with neither key,
    // such as the note, are skipped.
    const QList<QByteArrayView> lines = split_text_lines(bytes);
    if (lines.isEmpty() || decode_cp932(lines.front()) != header)
        return std::nullopt;
    std::optional<QString> nominal, tolerance;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = decode_cp932(lines[i]);
        for (auto [key, value] :
             {std::pair{&nominal_key, &nominal}, std::pair{&tolerance_key, &tolerance}}) {
            if (!line.startsWith(*key))
                continue;
            // A repeated key rejects the whole file, instead of letting the later line win.
            if (*value) // twice: not a file the program wrote
                return std::nullopt;
            *value = line.mid(key->size());
        }
    }
    // Both keys are required. read_tolerance() then judges the two texts, and any result other
    // than ToleranceLimits counts as unreadable.
    if (!nominal || !tolerance)
        return std::nullopt;
    auto read = read_tolerance(*nominal, *tolerance);
    if (auto* limits = std::get_if<ToleranceLimits>(&read))
        return std::move(*limits);
    return std::nullopt;
}

} // namespace

QString tolerance_path(const QString& dir) {
    return QDir(dir).filePath(tolerance_file_name);
}

// There are three outcomes. `error` set means the folder or file could not be read. `missing`
// means no limits and not damaged. Otherwise `damaged` is set when the file is too large or does
// not parse, and then `limits` stays empty while the file is left as it is.
ToleranceReadResult read_tolerance_file(FileSystem& fs, const QString& dir) {
    ToleranceReadResult result;
    QByteArray bytes;
    bool too_large = false, missing = false;
    result.error = read_bounded(fs, dir, bytes, too_large, missing);
    if (result.error || missing)
        return result;
    if (!too_large)
        result.limits = parse_lines(bytes);
    result.damaged = !result.limits;
    return result;
}

// Lines are written in the order and with the keys that parse_lines() looks for, each ending in CR
// LF.
QByteArray tolerance_content(const ToleranceLimits& limits) {
    const QString text = header + QStringLiteral("\r\n") + nominal_key +
                         millimetre_text(limits.nominal) + QStringLiteral("\r\n") + tolerance_key +
                         tolerance_text(limits) + QStringLiteral("\r\n") + note +
                         QStringLiteral("\r\n");
    return encode_cp932(text);
}

StorageStatus write_tolerance_file(FileSystem& fs, const StoredFolder& dir,
                                   const ToleranceLimits& limits) {
    return write_whole_file(fs, dir, StoredFile::tolerance, tolerance_content(limits));
}

StorageStatus remove_tolerance_file(FileSystem& fs, const StoredFolder& dir) {
    // This first look is taken without the lock and returns early when nothing is there, so
    // clearing an unset tolerance never opens the locked directory.
    EntryKind kind = EntryKind::missing;
    if (auto error = stored_entry_kind(fs, dir.path, StoredFile::tolerance, kind))
        return error;
    if (kind == EntryKind::missing)
        return std::nullopt;
    // A link, folder or device of that name is reported, never removed.
    if (kind == EntryKind::other)
        return StorageError{StoredFile::tolerance, tolerance_path(dir.path),
                            not_a_regular_file_reason()};
    LockedDirectory locked(fs);
    if (auto error = locked.open(dir, StoredFile::tolerance))
        return error;
    // Looked at again under the lock: another window may have set or
    // cleared it meanwhile.
    if (auto error = fs.entry_kind(locked.handle(), tolerance_file_name, kind))
        return stored_file_error(StoredFile::tolerance, tolerance_path(dir.path), *error);
    if (kind == EntryKind::missing)
        return std::nullopt;
    if (kind == EntryKind::other)
        return StorageError{StoredFile::tolerance, tolerance_path(dir.path),
                            not_a_regular_file_reason()};
    // Under the lock the file was just seen, but `not_found` still counts as success: the file is
    // gone either way.
    if (auto error = fs.remove(locked.handle(), tolerance_file_name)) {
        if (error->kind != FileErrorKind::not_found)
            return stored_file_error(StoredFile::tolerance, tolerance_path(dir.path), *error);
    }
    // The directory is synced so that the removal is on disk before success is reported.
    if (auto error = fs.sync_directory(locked.handle()))
        return StorageError{StoredFile::tolerance, tolerance_path(dir.path), error->reason};
    locked.release_save_lock();
    return std::nullopt;
}

} // namespace varnelo
