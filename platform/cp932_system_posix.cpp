// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Code page 932 through glibc's iconv.

#include "platform/cp932_system.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace varnelo::cp932_system {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* utf16 = "UTF-16LE";
#else
constexpr const char* utf16 = "UTF-16BE";
#endif

// One converter per direction and thread, opened on first use. A handle that
// failed to open converts nothing, so every character counts as refused.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (!valid())
            open_errno_ = errno;
    }
    ~Converter() {
        if (valid())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    int open_errno() const { return open_errno_; }

    // Converts `in` up to the first sequence iconv refuses, appending the
    // output to `out`; returns the number of input bytes consumed.
    template <typename Out> size_t convert(const char* in, size_t in_size, Out& out) {
        if (!valid())
            return 0;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* next = const_cast<char*>(in);
        size_t in_left = in_size;
        char buffer[4096];
        for (;;) {
            char* o = buffer;
            size_t out_left = sizeof buffer;
            const size_t rc = iconv(handle_, &next, &in_left, &o, &out_left);
            append(out, buffer, size_t(o - buffer));
            if (rc != size_t(-1) || errno != E2BIG)
                break; // done, or stopped at EILSEQ / EINVAL (cut off at the end)
        }
        return in_size - in_left;
    }

  private:
    static void append(QByteArray& out, const char* data, size_t size) {
        out.append(data, qsizetype(size));
    }
    static void append(QString& out, const char* data, size_t size) {
        const qsizetype units = qsizetype(size / 2);
        const qsizetype old = out.size();
        out.resize(old + units);
        std::memcpy(out.data() + old, data, size_t(units) * 2);
    }

    iconv_t handle_;
    int open_errno_ = 0;
};

Converter& encoder() {
    static thread_local Converter converter("CP932", utf16);
    return converter;
}

Converter& decoder() {
    static thread_local Converter converter(utf16, "CP932");
    return converter;
}

} // namespace

qsizetype encode_prefix(QStringView text, QByteArray& out) {
    const size_t consumed = encoder().convert(reinterpret_cast<const char*>(text.utf16()),
                                              size_t(text.size()) * 2, out);
    return qsizetype(consumed / 2);
}

qsizetype decode_prefix(QByteArrayView bytes, QString& out) {
    return qsizetype(decoder().convert(bytes.data(), size_t(bytes.size()), out));
}

std::optional<QString> unavailable_reason() {
    for (Converter* c : {&encoder(), &decoder()}) {
        if (!c->valid())
            return QStringLiteral("iconv がコードページ 932 (CP932) を変換できません: ") +
                   QString::fromLocal8Bit(std::strerror(c->open_errno()));
    }
    return std::nullopt;
}

} // namespace varnelo::cp932_system
