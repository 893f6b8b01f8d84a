#include "storage/atomic_file.h"

#include <QFileInfo>

namespace varnelo {

AtomicFileWriter::AtomicFileWriter(const QString& path) : file_(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (file_.isOpen())
        file_.cancelWriting();
}

StorageError AtomicFileWriter::failure(const QString& reason) {
    failed_ = true;
    if (file_.isOpen())
        file_.cancelWriting();
    return {file_.fileName(), reason};
}

StorageStatus AtomicFileWriter::open() {
    if (!file_.open(QIODevice::WriteOnly))
        return failure(file_.errorString());
    return std::nullopt;
}

StorageStatus AtomicFileWriter::write(const char* data, qint64 size) {
    if (failed_)
        return StorageError{file_.fileName(), QString()};
    while (size > 0) {
        const qint64 written = file_.write(data, size);
        if (written <= 0)
            return failure(file_.errorString());
        data += written;
        size -= written;
    }
    return std::nullopt;
}

StorageStatus AtomicFileWriter::commit() {
    if (failed_)
        return StorageError{file_.fileName(), QString()};
    if (!file_.flush() || file_.error() != QFileDevice::NoError)
        return failure(file_.errorString());
    if (!file_.commit()) {
        failed_ = true;
        return StorageError{file_.fileName(), file_.errorString()};
    }
    return std::nullopt;
}

StorageStatus write_whole_file(const QString& path, const QByteArray& content) {
    AtomicFileWriter writer(path);
    if (auto error = writer.open())
        return error;
    if (auto error = writer.write(content))
        return error;
    return writer.commit();
}

bool is_ordinary_file(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

} // namespace varnelo
