// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/settings_file.h"

#include "core/circle_calc.h"
#include "core/numeric_text.h"
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/text_lines.h"

#include <QDir>

namespace varnelo {

namespace {

const QString settings_file_name = stored_file_name(StoredFile::settings);

// Line 12 as written at exit, and as in the default file: they differ by the
// space before "の順に".
const QString description_at_exit =
    QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ終了時 x1 y1 x2 y2 x3 y3 接触子直径 内径or外径計測 ﾌｫﾝﾄｻｲｽﾞ 小数桁数 "
                   "新x3y3座標表示非表示の順にﾃﾞｰﾀｰを記憶しています。");
const QString description_default =
    QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ終了時 x1 y1 x2 y2 x3 y3 接触子直径 内径or外径計測 ﾌｫﾝﾄｻｲｽﾞ 小数桁数 "
                   "新x3y3座標表示非表示 の順にﾃﾞｰﾀｰを記憶しています。");
const QString start_note = QStringLiteral("起動の際はこのﾃﾞｰﾀを読み込んで起動します。");

// Every line ends with CR LF, the last one included.
QByteArray encode_lines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += QStringView(line).left(settings_line_limit);
        text += QStringLiteral("\r\n");
    }
    return encode_cp932(text);
}

QStringList decode_lines(QByteArrayView bytes) {
    QStringList lines;
    for (QByteArrayView line : split_text_lines(bytes)) {
        // Code page 932 has at most two bytes per character, so this many
        // bytes always hold the characters that are kept.
        lines << decode_cp932(line.first(qMin<qsizetype>(line.size(), 2 * settings_line_limit)))
                     .left(settings_line_limit);
    }
    return lines;
}

// Reads the whole file, unless it is larger than a settings file can be.
StorageStatus read_bounded(FileSystem& fs, const DirectoryHandle& dir, QByteArray& bytes,
                           bool& too_large) {
    const QString path = settings_path(dir.path);
    NativeHandle file = invalid_handle;
    if (auto error = fs.open_for_reading(dir, settings_file_name, file))
        return stored_file_error(StoredFile::settings, path, *error);
    StorageStatus status;
    qint64 size = 0;
    if (auto error = fs.file_size(file, size))
        status = StorageError{StoredFile::settings, path, error->reason};
    too_large = size > settings_size_limit;
    if (!status && !too_large) {
        // One byte more than allowed tells a file that grew since.
        bytes.resize(settings_size_limit + 1);
        qint64 total = 0;
        while (!status && total < bytes.size()) {
            qint64 got = 0;
            if (auto error = fs.read(file, bytes.data() + total, bytes.size() - total, got))
                status = StorageError{StoredFile::settings, path, error->reason};
            else if (got == 0)
                break;
            total += got;
        }
        bytes.truncate(total);
        too_large = total > settings_size_limit;
    }
    (void)fs.close(file);
    return status;
}

} // namespace

QString settings_path(const QString& dir) {
    return QDir(dir).filePath(settings_file_name);
}

QByteArray default_settings_content() {
    return encode_lines({QString(), QString(), QString(), QString(), QString(), QString(),
                         default_tip_diameter(), inner_diameter_mode(), QStringLiteral("36"),
                         default_decimal_places(), offsets_hidden_caption(), description_default,
                         start_note});
}

QByteArray settings_content(const SettingsValues& v) {
    QStringList lines(v.inputs.begin(), v.inputs.end());
    lines << v.mode << number_text(v.font_size) << v.decimal_places << v.offset_caption
          << description_at_exit << start_note;
    return encode_lines(lines);
}

StorageStatus ensure_settings_file(FileSystem& fs, const StoredFolder& dir) {
    EntryKind kind = EntryKind::missing;
    if (auto error = stored_entry_kind(fs, dir.path, StoredFile::settings, kind))
        return error;
    if (kind == EntryKind::regular)
        return std::nullopt;
    AtomicFileWriter writer(fs, dir, StoredFile::settings);
    if (auto error = writer.open()) // also refuses anything but a regular file
        return error;
    if (writer.has_old_file())
        return std::nullopt; // another instance was first
    if (auto error = writer.write(default_settings_content()))
        return error;
    return writer.commit();
}

SettingsReadResult read_settings_lines(FileSystem& fs, const QString& dir) {
    SettingsReadResult result;
    DirectoryHandle handle{invalid_handle, dir};
    if (auto error = fs.open_directory(dir, handle.handle)) {
        result.error = StorageError{StoredFile::settings, settings_path(dir), error->reason};
        return result;
    }
    QByteArray bytes;
    result.error = read_bounded(fs, handle, bytes, result.damaged);
    (void)fs.close_directory(handle.handle);
    if (result.damaged)
        bytes = default_settings_content();
    if (!result.error)
        result.lines = decode_lines(bytes);
    return result;
}

StorageStatus write_settings(FileSystem& fs, const StoredFolder& dir,
                             const SettingsValues& values) {
    return write_whole_file(fs, dir, StoredFile::settings, settings_content(values));
}

} // namespace varnelo
