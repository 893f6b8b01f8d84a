// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Any bytes as a settings file: reading never crashes. Then eleven values
// taken from the input are written and read back unchanged.
#include "core/numeric_text.h"
#include "fuzz_input.h"
#include "storage/cp932_codec.h"
#include "storage/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

using namespace varnelo;

namespace {

// What the file can hold of a text: code page 932 turns some characters into
// others ("?" for the unrepresentable, U+301C into U+FF5E); settle on the
// stable form. CR ends a line, so it cannot be part of a value.
QString storable(const QByteArray& utf8) {
    QString text = QString::fromUtf8(utf8);
    text.remove(u'\r');
    return decode_cp932(encode_cp932(decode_cp932(encode_cp932(text))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString dir = scratch_dir();
    {
        QFile file(settings_path(dir));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    NativeFileSystem fs;
    const SettingsReadResult raw = read_settings_lines(fs, dir);
    require(!raw.error);
    for (const QString& line : raw.lines)
        require(!line.contains(u'\r'));

    const auto f = fuzz_fields(data, size, 11);
    SettingsValues values;
    for (size_t i = 0; i < 7; ++i)
        values.inputs[i] = storable(f[qsizetype(i)]);
    values.mode = storable(f[7]);
    float font_size = 0;
    std::memcpy(&font_size, f[8].leftJustified(sizeof font_size, '\0').constData(),
                sizeof font_size);
    values.font_size = font_size;
    values.decimal_places = storable(f[9]);
    values.offset_caption = storable(f[10]);
    require(!write_settings(fs, dir, values));

    const SettingsReadResult read = read_settings_lines(fs, dir);
    require(!read.error);
    require(read.lines.size() == 13);
    for (int i = 0; i < 7; ++i)
        require(read.lines[i] == values.inputs[size_t(i)]);
    require(read.lines[7] == values.mode);
    require(read.lines[8] == number_text(values.font_size));
    require(read.lines[9] == values.decimal_places);
    require(read.lines[10] == values.offset_caption);
    return 0;
}
