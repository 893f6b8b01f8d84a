// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/atomic_file.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

namespace varnelo {

namespace {

const QString lock_file_name = QStringLiteral("varnelo.lock");
constexpr qint64 writeback_step = 8 << 20;

const QString not_a_regular_file =
    QStringLiteral("通常のファイルではありません（リンク、フォルダー、デバイスなど）。"
                   "安全のため読み書きしません。");
// Whoever holds the lock, a Varnelo or any other program: the operator can
// only wait, or find that program.
const QString lock_busy =
    QStringLiteral("ほかのプログラムがこのファイルを使用中のため、保存できませんでした。"
                   "しばらく待ってからもう一度お試しください。\n(使用中のロックファイル: %1)");

// The lock file alone stands in the way, and whoever may delete it can mend
// that: it names the lock file and its owner on purpose.
const QString lock_unopenable = QStringLiteral(
    "保存の順番を守るためのロックファイル %1 %2を、このユーザーは開くことができないため、"
    "保存できませんでした。ロックファイルには記録も設定も入っていません。"
    "Varnelo を使っている人がいないときにこのファイルを削除すれば、次の保存で"
    "正しい権限で作り直されます。削除できない場合は、所有者か管理者に削除を"
    "依頼してください。");

// Temporary files carry a marker no person would put in a file name, so
// that the clean-up at start can never take one of the operator's files.
const QString temporary_marker = QStringLiteral(".varnelo-tmp-");

QString join(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

QString random_suffix() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// Looks at `name` in `dir` without following a link; errors concern the
// stored file `file`.
StorageStatus entry_kind_of(FileSystem& fs, const QString& dir, const QString& name,
                            StoredFile file, EntryKind& kind) {
    const QString stored_path = join(dir, stored_file_name(file));
    DirectoryHandle handle{invalid_handle, dir};
    if (auto error = fs.open_directory(dir, handle.handle))
        return StorageError{file, stored_path, error->reason};
    auto error = fs.entry_kind(handle, name, kind);
    (void)fs.close_directory(handle.handle);
    if (error)
        return StorageError{file, stored_path, error->reason};
    return std::nullopt;
}

void close_quietly(FileSystem& fs, NativeHandle& handle) {
    if (handle != invalid_handle)
        (void)fs.close(handle);
    handle = invalid_handle;
}

} // namespace

LockedDirectory::~LockedDirectory() {
    close_quietly(fs_, lock_); // ends the lock
    if (dir_.handle != invalid_handle)
        (void)fs_.close_directory(dir_.handle);
}

StorageStatus LockedDirectory::open(const QString& dir, StoredFile file) {
    dir_.path = dir;
    const QString stored_name = stored_file_name(file);
    const QString stored_path = join(dir, stored_name);
    if (auto error = fs_.open_directory(dir, dir_.handle))
        return StorageError{file, stored_path, error->reason};
    // A lock file that cannot be made or taken fails the save of the stored
    // file, which the operator knows.
    if (auto error = fs_.open_lock_file(dir_, lock_file_name, stored_name, lock_))
        return lock_file_error(file, stored_path, *error);
    bool locked = false;
    if (auto error = fs_.try_lock(lock_, locked))
        return StorageError{file, stored_path, error->reason};
    if (!locked)
        return StorageError{file, stored_path,
                            lock_busy.arg(QDir::toNativeSeparators(join(dir, lock_file_name))),
                            /*in_use=*/true};
    return std::nullopt;
}

StorageError LockedDirectory::lock_file_error(StoredFile file, const QString& stored_path,
                                              const SystemError& error) {
    const QString lock_path = QDir::toNativeSeparators(join(dir_.path, lock_file_name));
    // Where the folder takes new files, the lock file alone stands in the
    // way: made by someone else's run, or before its mode was brought into
    // line with the stored files. Otherwise the reason is the system's.
    if (error.kind != FileErrorKind::access_denied || !fs_.can_create_files_in(dir_.path))
        return stored_file_error(file, stored_path, error);
    QString owner = fs_.owner_name(dir_, lock_file_name);
    owner = owner.isEmpty() ? QString() : QStringLiteral("（所有者: %1）").arg(owner);
    return {file, stored_path, lock_unopenable.arg(lock_path, owner)};
}

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, const QString& dir, StoredFile file)
    : AtomicFileWriter(fs, dir, file, stored_file_name(file)) {}

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, const QString& dir, StoredFile file,
                                   const QString& name)
    : fs_(fs), dir_path_(dir), file_(file), name_(name) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

QString AtomicFileWriter::path() const {
    return join(dir_path_, stored_file_name(file_));
}

void AtomicFileWriter::discard() {
    close_quietly(fs_, old_);
    if (new_ != invalid_handle) {
        close_quietly(fs_, new_);
        (void)fs_.remove(dir_.handle(), temporary_name_);
    }
}

StorageError AtomicFileWriter::failure(const QString& reason) {
    failed_ = true;
    discard();
    return {file_, path(), reason};
}

StorageError AtomicFileWriter::failure(const SystemError& error) {
    return failure(error.reason);
}

StorageStatus AtomicFileWriter::open() {
    FileSystem& fs = fs_;
    // A save that is refused anyway leaves no lock file behind either.
    EntryKind before = EntryKind::missing;
    if (auto error = entry_kind_of(fs, dir_path_, name_, file_, before))
        return failure(error->reason);
    if (before == EntryKind::other)
        return failure(not_a_regular_file);
    if (auto error = dir_.open(dir_path_, file_)) {
        failed_ = true;
        return error;
    }
    EntryKind kind = EntryKind::missing;
    if (auto error = fs.entry_kind(dir_.handle(), name_, kind))
        return failure(*error);
    if (kind == EntryKind::other)
        return failure(not_a_regular_file);
    if (kind == EntryKind::regular) {
        if (auto error = fs.open_for_reading(dir_.handle(), name_, old_))
            return failure(stored_file_error(file_, path(), *error).reason);
        // Only a progress display depends on it: a size unknown shows none.
        if (fs.file_size(old_, old_size_))
            old_size_ = 0;
    }
    for (int attempt = 0;; ++attempt) {
        temporary_name_ = QLatin1Char('.') + name_ + temporary_marker + random_suffix();
        auto error = fs.create_new(dir_.handle(), temporary_name_, new_);
        if (!error)
            break;
        if (error->kind != FileErrorKind::already_exists || attempt == 100)
            return failure(*error);
    }
    // Before any content is written, so the new file is never more open than
    // the old one.
    if (old_ != invalid_handle) {
        if (auto error = fs.keep_owner_and_mode(old_, new_))
            return failure(*error);
    }
    return std::nullopt;
}

StorageStatus AtomicFileWriter::read_old(char* buffer, qint64 max, qint64& got) {
    got = 0;
    if (failed_)
        return StorageError{file_, path(), QString()};
    if (old_ == invalid_handle)
        return std::nullopt;
    if (auto error = fs_.read(old_, buffer, max, got))
        return failure(*error);
    return std::nullopt;
}

StorageStatus AtomicFileWriter::write(const char* data, qint64 size) {
    if (failed_ || new_ == invalid_handle)
        return StorageError{file_, path(), QString()};
    if (auto error = fs_.write(new_, data, size))
        return failure(*error);
    // A large file goes to disk while it is still being written, instead of
    // all at once in the sync before the rename.
    unsynced_ += size;
    if (unsynced_ >= writeback_step) {
        fs_.start_writeback(new_);
        unsynced_ = 0;
    }
    return std::nullopt;
}

StorageStatus AtomicFileWriter::commit() {
    if (failed_ || new_ == invalid_handle)
        return StorageError{file_, path(), QString()};
    FileSystem& fs = fs_;
    close_quietly(fs, old_);
    if (auto error = fs.sync(new_))
        return failure(*error);
    const NativeHandle written = new_;
    new_ = invalid_handle;
    if (auto error = fs.close(written)) {
        (void)fs.remove(dir_.handle(), temporary_name_);
        return failure(*error);
    }
    if (auto error = fs.rename(dir_.handle(), temporary_name_, name_)) {
        (void)fs.remove(dir_.handle(), temporary_name_);
        return failure(*error);
    }
    // Until the directory is on disk, a power cut may still bring back the
    // old file.
    if (auto error = fs.sync_directory(dir_.handle())) {
        return failure(error->reason +
                       QStringLiteral("（新しい内容は置き換え済みですが、ディスクへの"
                                      "書き込みを確認できませんでした）"));
    }
    return std::nullopt;
}

QString not_a_regular_file_reason() {
    return not_a_regular_file;
}

StorageError stored_file_error(StoredFile file, const QString& path, const SystemError& error) {
    return {file, path,
            error.kind == FileErrorKind::refused_entry ? not_a_regular_file : error.reason};
}

StorageStatus write_whole_file(FileSystem& fs, const QString& dir, StoredFile file,
                               const QByteArray& content) {
    AtomicFileWriter writer(fs, dir, file);
    if (auto error = writer.open())
        return error;
    if (auto error = writer.write(content))
        return error;
    return writer.commit();
}

StorageStatus stored_entry_kind(FileSystem& fs, const QString& dir, StoredFile file,
                                EntryKind& kind) {
    return entry_kind_of(fs, dir, stored_file_name(file), file, kind);
}

void remove_stale_temporary_files(FileSystem& fs, const QString& dir) {
    QStringList escaped;
    for (StoredFile file : {StoredFile::settings, StoredFile::records})
        escaped << QRegularExpression::escape(stored_file_name(file));
    const QRegularExpression temporary(
        QStringLiteral("^\\.(%1)%2[A-Za-z0-9]{6}$")
            .arg(escaped.join(QLatin1Char('|')), QRegularExpression::escape(temporary_marker)));
    DirectoryHandle handle{invalid_handle, dir};
    if (fs.open_directory(dir, handle.handle))
        return;
    const auto close_directory = qScopeGuard([&] { (void)fs.close_directory(handle.handle); });
    QStringList names;
    if (fs.list_names(handle, names))
        return;
    names = names.filter(temporary);
    if (names.isEmpty())
        return; // the usual case: no need to create the lock file
    // A save that holds the lock may be writing one of them: then they are
    // left for the next start, which need not wait for it.
    LockedDirectory locked(fs);
    if (locked.open(dir, StoredFile::settings))
        return;
    for (const QString& name : std::as_const(names)) {
        EntryKind kind = EntryKind::missing;
        bool own = false;
        if (fs.entry_kind(locked.handle(), name, kind) || kind != EntryKind::regular ||
            fs.is_own_entry(locked.handle(), name, own) || !own)
            continue;
        (void)fs.remove(locked.handle(), name);
    }
}

bool is_ordinary_file(FileSystem& fs, const QString& dir, StoredFile file) {
    EntryKind kind = EntryKind::missing;
    return !stored_entry_kind(fs, dir, file, kind) && kind == EntryKind::regular;
}

} // namespace varnelo
