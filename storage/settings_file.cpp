#include "storage/settings_file.h"

#include "core/numeric_text.h"
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/text_lines.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>

namespace varnelo {

namespace {

const QString settings_file_name = QStringLiteral("zofspcalc.ini");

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
    return encode_cp932(QString(lines.join(u"\r\n") % u"\r\n"));
}

} // namespace

QString settings_path(const QString& dir) {
    return QDir(dir).filePath(settings_file_name);
}

QByteArray default_settings_content() {
    return encode_lines({QString(), QString(), QString(), QString(), QString(), QString(),
                         QStringLiteral("6"), QStringLiteral("内径計測"), QStringLiteral("36"),
                         QStringLiteral("3"), QStringLiteral("新x3y3座標表示"), description_default,
                         start_note});
}

QByteArray settings_content(const SettingsValues& v) {
    QStringList lines(v.inputs.begin(), v.inputs.end());
    lines << v.mode << number_text(v.font_size) << v.decimal_places << v.offset_caption
          << description_at_exit << start_note;
    return encode_lines(lines);
}

StorageStatus ensure_settings_file(const QString& dir) {
    const QString path = settings_path(dir);
    if (is_ordinary_file(path))
        return std::nullopt;
    return write_whole_file(path, default_settings_content());
}

SettingsReadResult read_settings_lines(const QString& dir) {
    SettingsReadResult result;
    QFile file(settings_path(dir));
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = StorageError{file.fileName(), file.errorString()};
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = StorageError{file.fileName(), file.errorString()};
        return result;
    }
    for (QByteArrayView line : split_text_lines(bytes))
        result.lines << decode_cp932(line);
    return result;
}

StorageStatus write_settings(const QString& dir, const SettingsValues& values) {
    return write_whole_file(settings_path(dir), settings_content(values));
}

} // namespace varnelo
