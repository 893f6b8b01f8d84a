#pragma once

#include "storage/storage_error.h"

#include <QByteArray>
#include <QSaveFile>

namespace varnelo {

// Replaces a file as a whole: the new content goes to a temporary file beside
// it, which is renamed over the old one only when every byte was written. A
// crash, a kill or a full disk leaves the old file untouched.
//
// QSaveFile::commit() alone is not enough: it can report success after a
// short write, so every write and the final flush are checked here.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    [[nodiscard]] StorageStatus open();
    [[nodiscard]] StorageStatus write(const char* data, qint64 size);
    [[nodiscard]] StorageStatus write(const QByteArray& bytes) {
        return write(bytes.constData(), bytes.size());
    }
    // Renames the new content into place. Without a call to commit() the
    // old file stays as it was.
    [[nodiscard]] StorageStatus commit();

  private:
    StorageError failure(const QString& reason);

    QSaveFile file_;
    bool failed_ = false;
};

[[nodiscard]] StorageStatus write_whole_file(const QString& path, const QByteArray& content);

// The stored files count as present only as ordinary, visible files; a
// directory or a hidden entry of that name counts as missing.
bool is_ordinary_file(const QString& path);

} // namespace varnelo
