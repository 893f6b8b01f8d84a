#include "storage/cp932_codec.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace varnelo {

namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert to code page 932 on this system");
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `input`; calls `on_invalid(in)` at every sequence that
    // cannot be converted, which returns how many input bytes to skip and
    // appends its replacement to `out`.
    template <typename OnInvalid>
    void convert(QByteArrayView input, QByteArray& out, OnInvalid on_invalid) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t in_left = size_t(input.size());
        char buffer[4096];
        while (in_left > 0) {
            char* o = buffer;
            size_t out_left = sizeof buffer;
            const size_t rc = iconv(handle_, &in, &in_left, &o, &out_left);
            out.append(buffer, o - buffer);
            if (rc != size_t(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            const size_t skip = std::min(in_left, on_invalid(in, in_left, out));
            in += skip;
            in_left -= skip;
        }
        char* o = buffer;
        size_t out_left = sizeof buffer;
        iconv(handle_, nullptr, nullptr, &o, &out_left);
        out.append(buffer, o - buffer);
    }

  private:
    iconv_t handle_;
};

size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

QByteArray encode_cp932(QStringView text) {
    static thread_local Converter converter("CP932", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    converter.convert(utf8, out, [](const char* at, size_t, QByteArray& o) {
        o.append('?');
        return utf8_sequence_length(static_cast<unsigned char>(*at));
    });
    return out;
}

QString decode_cp932(QByteArrayView bytes) {
    static thread_local Converter converter("UTF-8", "CP932");
    QByteArray out;
    out.reserve(bytes.size() * 3 / 2);
    converter.convert(bytes, out, [](const char*, size_t, QByteArray& o) {
        o.append("\xEF\xBF\xBD"); // U+FFFD
        return size_t(1);
    });
    return QString::fromUtf8(out);
}

} // namespace varnelo
