// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/record_file.h"

#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

namespace varnelo {

namespace {

const QString record_file_name = stored_file_name(StoredFile::records);
const QString record_header = QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録");
constexpr qint64 chunk_size = record_copy_chunk_size;

// Copies the old records into the new file. Every line of the old file comes
// out preceded by CR LF and with its own ending dropped, then one CR LF
// closes the file: in bytes, CR LF, the old content with each lone CR turned
// into CR LF, and CR LF when the last line had no ending of its own.
class OldContentCopier {
  public:
    OldContentCopier(AtomicFileWriter& out, const CopyProgress& progress)
        : out_(out), progress_(progress) {}

    [[nodiscard]] StorageStatus copy() {
        const auto chunk = std::make_unique_for_overwrite<char[]>(chunk_size);
        bool any = false;
        qint64 copied = 0;
        for (;;) {
            qint64 n = 0;
            if (auto error = out_.read_old(chunk.get(), chunk_size, n))
                return error;
            if (n == 0)
                break;
            if (!any) {
                any = true;
                if (auto error = out_.write("\r\n", 2))
                    return error;
            }
            if (auto error = copy_piece(chunk.get(), n))
                return error;
            copied += n;
            keep_tail(chunk.get(), n);
            if (progress_)
                progress_(copied, std::max(copied, out_.old_size()));
        }
        if (!any)
            return out_.write("\r\n", 2); // an empty old file has no lines
        ends_with_header_ =
            tail_.endsWith(header_bytes()) || tail_.endsWith(header_bytes() + "\r\n");
        if (pending_cr_)
            return out_.write("\n", 1);
        if (last_ == '\n' && before_last_ == '\r')
            return std::nullopt;
        return out_.write("\r\n", 2); // the last line had no ending
    }

    // Whether the old content ended as every record file this program makes
    // ends: with its header line.
    bool ends_with_header() const { return ends_with_header_; }

  private:
    static const QByteArray& header_bytes() {
        static const QByteArray bytes = encode_cp932(record_header);
        return bytes;
    }
    // The last bytes copied, enough to hold the header line and its ending.
    void keep_tail(const char* data, qint64 size) {
        const qint64 keep = header_bytes().size() + 2;
        tail_.append(data + std::max<qint64>(0, size - keep), std::min(size, keep));
        if (tail_.size() > keep)
            tail_.remove(0, tail_.size() - keep);
    }

    // Writes the piece as it is, with an LF added after every CR that no LF
    // follows. Records almost never hold a lone CR, so a piece is usually
    // written whole without being copied.
    [[nodiscard]] StorageStatus copy_piece(const char* data, qint64 size) {
        const char* const end = data + size;
        if (pending_cr_) {
            pending_cr_ = false;
            if (*data != '\n') {
                if (auto error = out_.write("\n", 1))
                    return error;
            }
        }
        const char* run = data;
        const char* p = data;
        while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)))) {
            if (cr + 1 == end) {
                pending_cr_ = true; // decided by the next piece's first byte
                break;
            }
            if (cr[1] != '\n') {
                if (auto error = out_.write(run, cr + 1 - run))
                    return error;
                if (auto error = out_.write("\n", 1))
                    return error;
                run = cr + 1;
            }
            p = cr + 1;
        }
        before_last_ = size >= 2 ? end[-2] : last_;
        last_ = end[-1];
        return out_.write(run, end - run);
    }

    AtomicFileWriter& out_;
    const CopyProgress& progress_;
    bool pending_cr_ = false;
    char last_ = 0;
    char before_last_ = 0;
    QByteArray tail_;
    bool ends_with_header_ = false;
};

StorageStatus put_on_top_once(FileSystem& fs, const StoredFolder& dir, const QByteArray& record,
                              const CopyProgress& progress, QString* lock_taken_over_from) {
    AtomicFileWriter out(fs, dir, StoredFile::records);
    if (auto error = out.open())
        return error;
    if (lock_taken_over_from && !out.lock_taken_over_from().isEmpty())
        *lock_taken_over_from = out.lock_taken_over_from();
    out.carries_old_content();
    if (auto error = out.write(record))
        return error;

    if (!out.has_old_file()) {
        // A new file holds only its header line before this first record.
        if (auto error = out.write(encode_cp932(QString(u"\r\n" % record_header % u"\r\n"))))
            return error;
        return out.commit();
    }

    OldContentCopier copier(out, progress);
    if (auto error = copier.copy())
        return error;
    // A read cut short by a stale cached size ends inside an older record,
    // never on the header line: only a file that does not end on it (one
    // begun empty, or edited by hand) is looked at again once caches
    // have expired.
    if (!copier.ends_with_header())
        out.check_after_caches_expire();
    return out.commit();
}

} // namespace

QString record_path(const QString& dir) {
    return QDir(dir).filePath(record_file_name);
}

QString record_time_stamp(const QDateTime& now) {
    return now.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

StorageStatus put_record_on_top(FileSystem& fs, const StoredFolder& dir, const QString& report_text,
                                const QDateTime& now, const CopyProgress& progress,
                                QString* lock_taken_over_from) {
    const QByteArray record =
        encode_cp932(QString(record_time_stamp(now) % u"\r\n" % report_text % u"\r\n"));
    StorageStatus status;
    for (int attempt = 0; attempt < record_save_attempts; ++attempt) {
        // What this computer's client still holds of the file is out of
        // date: a fresh look waits until it has expired.
        if (attempt > 0)
            std::this_thread::sleep_for(fs.attribute_cache_time());
        status = put_on_top_once(fs, dir, record, progress, lock_taken_over_from);
        if (!status || !status->changed_meanwhile)
            break;
    }
    return status;
}

} // namespace varnelo
