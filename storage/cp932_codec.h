#pragma once

// Conversion between the program's texts and Windows code page 932, the
// encoding of both stored files. This is the only place that knows how the
// conversion is done (glibc's iconv here; a Windows build would use
// WideCharToMultiByte/MultiByteToWideChar with code page 932).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace varnelo {

// Characters that code page 932 cannot represent become "?", as on Windows.
QByteArray encode_cp932(QStringView text);

// Bytes that are not valid code page 932 become U+FFFD.
QString decode_cp932(QByteArrayView bytes);

} // namespace varnelo
