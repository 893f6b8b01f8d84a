#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

// Splits a fuzzer's input into fields at NUL bytes, as UTF-8 texts or raw
// bytes; missing fields are empty.
inline QList<QByteArray> fuzz_fields(const uint8_t* data, size_t size, int count) {
    QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    while (fields.size() < count)
        fields << QByteArray();
    return fields;
}
