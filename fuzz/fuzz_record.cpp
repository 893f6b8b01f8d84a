// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Any old record file and any report: the new file is exactly the time stamp,
// the report, CR LF, and then the old content rebuilt line by line as the
// format defines it (every line preceded by CR LF, one CR LF at the end).
#include "fuzz_input.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "tests/support/save_times.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace varnelo;

namespace {

// The format's own definition of the old content, line by line; independent
// of the streaming copy under test.
QByteArray rebuilt_old_content(const QByteArray& old) {
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (old[i] == '\r') {
            lines << line;
            line.clear();
            if (i + 1 < old.size() && old[i + 1] == '\n')
                ++i;
        } else {
            line += old[i];
        }
    }
    if (!line.isEmpty())
        lines << line;
    QByteArray rebuilt;
    for (const QByteArray& l : lines)
        rebuilt += "\r\n" + l;
    return rebuilt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool file_exists = data[0] & 1;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype split = input.indexOf('\0');
    const QByteArray old = split < 0 ? input : input.left(split);
    const QString report = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));

    const QString dir = scratch_dir();
    const QString path = record_path(dir);
    QFile::remove(path);
    if (file_exists) {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly));
        require(file.write(old) == old.size());
    }
    NativeFileSystem fs;
    require(!put_record_on_top(fs, dir, report, save_time));

    QFile result(path);
    require(result.open(QIODevice::ReadOnly));
    const QByteArray written = result.readAll();
    const QByteArray old_lines =
        file_exists ? rebuilt_old_content(old)
                    : "\r\n" + encode_cp932(QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録"));
    const QByteArray expected =
        "2026/12/12 9:05:07\r\n" + encode_cp932(report) + "\r\n" + old_lines + "\r\n";
    require(written == expected);
    return 0;
}
