// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Splits a fuzzer's input into fields at NUL bytes, as UTF-8 texts or raw
// bytes; missing fields are empty.
inline QList<QByteArray> fuzz_fields(const uint8_t* data, size_t size, int count) {
    QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    while (fields.size() < count)
        fields << QByteArray();
    return fields;
}

// Fuzz targets report a broken property by crashing, which libFuzzer and the
// corpus replay both catch.
inline void require(bool condition) {
    if (!condition)
        std::abort();
}

// A directory for the files a target writes, memory-backed where possible:
// every iteration writes a file.
inline const QString& scratch_dir() {
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/varnelo-fuzz-XXXXXX")
                                 : QString());
    static const QString path = dir.path();
    return path;
}
