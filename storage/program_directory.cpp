#include "storage/program_directory.h"

#include "platform/file_system.h"
#include "platform/program_location.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace varnelo {

namespace {

QStringList stored_names() {
    return {QFileInfo(settings_path(QString())).fileName(),
            QFileInfo(record_path(QString())).fileName()};
}

EntryKind kind_in(FileSystem& fs, const QString& dir, const QString& name) {
    EntryKind kind = EntryKind::other;
    if (stored_entry_kind(fs, dir, name, kind))
        return EntryKind::other;
    return kind;
}

// Streams `name` from `from` into `to`, unchanged.
bool copy_stored_file(FileSystem& fs, const QString& from, const QString& to, const QString& name) {
    DirectoryHandle source{invalid_handle, from};
    if (fs.open_directory(from, source.handle))
        return false;
    NativeHandle file = invalid_handle;
    bool copied = false;
    if (!fs.open_for_reading(source, name, file)) {
        AtomicFileWriter out(fs, to, name);
        copied = !out.open() && !out.has_old_file();
        constexpr qint64 piece = 1 << 20;
        const std::unique_ptr<char[]> buffer(new char[piece]);
        while (copied) {
            qint64 got = 0;
            copied = !fs.read(file, buffer.get(), piece, got);
            if (!copied || got == 0)
                break;
            copied = !out.write(buffer.get(), got);
        }
        copied = copied && !out.commit();
        (void)fs.close(file);
    }
    (void)fs.close_directory(source.handle);
    return copied;
}

} // namespace

ProgramDirectoryChoice choose_program_directory(FileSystem& fs, const QString& executable_dir) {
    ProgramDirectoryChoice choice;
    if (!executable_dir.isEmpty() && !is_system_directory(executable_dir) &&
        fs.can_create_files_in(executable_dir)) {
        choice.dir = executable_dir;
    } else {
        choice.dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(choice.dir);
        bool fresh = true;
        for (const QString& name : stored_names())
            fresh = fresh && kind_in(fs, choice.dir, name) == EntryKind::missing;
        if (fresh && !executable_dir.isEmpty()) {
            for (const QString& name : stored_names()) {
                if (kind_in(fs, executable_dir, name) == EntryKind::regular &&
                    copy_stored_file(fs, executable_dir, choice.dir, name))
                    choice.copied_from = executable_dir;
            }
        }
    }
    (void)remove_stale_temporary_files(fs, choice.dir, stored_names());
    return choice;
}

} // namespace varnelo
