// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/atomic_file.h"

#include "storage/temporary_files.h"

#include <QDir>
#include <QRandomGenerator>
#include <thread>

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
const QString saving_elsewhere =
    QStringLiteral("ほかのコンピューター (%1) が保存中のため、保存できませんでした。"
                   "しばらく待ってからもう一度お試しください。\n(使用中のロックファイル: %2)");
const QString lock_failed = QStringLiteral("%1\n(ロックファイル: %2)");
const QString folder_disconnected = QStringLiteral(
    "ネットワーク上のフォルダーとの接続が切れたか、フォルダーが別のものに置き換わっているため、"
    "保存しませんでした (起動したときのフォルダーとは別のフォルダーになっています)。"
    "接続を確かめてから、Varnelo を起動し直してください。");
const QString changed_during_save = QStringLiteral(
    "保存の間にほかのコンピューターがこのファイルを書き換え続けたため、保存できませんでした。"
    "ファイルは書き換えられたままで、この記録はまだ入っていません。もう一度お試しください。");
const QString temporary_left =
    QStringLiteral("\n(書きかけの一時ファイル %1 を削除できませんでした。次に Varnelo を"
                   "起動したときに削除されます。)");

// The lock file alone stands in the way, and whoever may delete it can mend
// that: it names the lock file and its owner on purpose.
const QString lock_unopenable = QStringLiteral(
    "保存の順番を守るためのロックファイル %1 %2を、このユーザーは開くことができないため、"
    "保存できませんでした。ロックファイルには記録も設定も入っていません。"
    "Varnelo を使っている人がいないときにこのファイルを削除すれば、次の保存で"
    "正しい権限で作り直されます。削除できない場合は、所有者か管理者に削除を"
    "依頼してください。");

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
    save_lock_.release();      // while the folder is still open
    close_quietly(fs_, lock_); // ends the lock
    if (dir_.handle != invalid_handle)
        (void)fs_.close_directory(dir_.handle);
}

StorageStatus LockedDirectory::open(const StoredFolder& dir, StoredFile file) {
    dir_.path = dir.path;
    const QString stored_name = stored_file_name(file);
    const QString stored_path = join(dir.path, stored_name);
    if (auto error = fs_.open_directory(dir.path, dir_.handle))
        return StorageError{file, stored_path, error->reason};
    if (dir.identity) {
        FileIdentity now;
        if (auto error = fs_.identity(dir_.handle, now))
            return StorageError{file, stored_path, error->reason};
        if (!now.same_file(*dir.identity))
            return StorageError{file, stored_path, folder_disconnected};
    }
    // A lock file that cannot be made or taken fails the save of the stored
    // file, which the operator knows.
    if (auto error = fs_.open_lock_file(dir_, lock_file_name, stored_name, lock_))
        return lock_file_error(file, stored_path, lock_file_name, *error);
    bool locked = false;
    if (auto error = fs_.try_lock(lock_, locked)) {
        if (error->kind != FileErrorKind::unsupported)
            return lock_file_error(file, stored_path, lock_file_name, *error);
        // A share without locks of this kind: the save lock serves alone.
        close_quietly(fs_, lock_);
        locked = true;
    }
    if (!locked)
        return StorageError{file, stored_path,
                            lock_busy.arg(QDir::toNativeSeparators(join(dir.path, lock_file_name))),
                            /*in_use=*/true};
    switch (save_lock_.take(dir_, stored_name)) {
    case SaveLock::Outcome::taken:
        return std::nullopt;
    case SaveLock::Outcome::held_by_another:
        return StorageError{
            file, stored_path,
            saving_elsewhere.arg(save_lock_.holder(),
                                 QDir::toNativeSeparators(join(dir.path, SaveLock::file_name))),
            /*in_use=*/true, save_lock_.holder()};
    case SaveLock::Outcome::failed:
        break;
    }
    return lock_file_error(file, stored_path, SaveLock::file_name, save_lock_.error());
}

StorageError LockedDirectory::lock_file_error(StoredFile file, const QString& stored_path,
                                              const QString& lock_name, const SystemError& error) {
    const QString lock_path = QDir::toNativeSeparators(join(dir_.path, lock_name));
    // Where the folder takes new files, the lock file alone stands in the
    // way: made by someone else's run, or before its mode was brought into
    // line with the stored files. Otherwise the reason is the system's, and
    // names the lock file, which the operator would not guess.
    if (error.kind != FileErrorKind::access_denied || !fs_.can_create_files_in(dir_.path)) {
        // A full disk or a read-only folder fails the lock first, but the
        // lock is not their cause.
        // A folder, a link or a FIFO in the lock's place stops every save:
        // the operator is told which name to look at.
        if (error.kind == FileErrorKind::refused_entry)
            return {file, stored_path, lock_failed.arg(not_a_regular_file, lock_path)};
        if (error.kind == FileErrorKind::disk_full || error.kind == FileErrorKind::access_denied)
            return stored_file_error(file, stored_path, error);
        return {file, stored_path, lock_failed.arg(error.reason, lock_path)};
    }
    QString owner = fs_.owner_name(dir_, lock_name);
    owner = owner.isEmpty() ? QString() : QStringLiteral("（所有者: %1）").arg(owner);
    return {file, stored_path, lock_unopenable.arg(lock_path, owner)};
}

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, const StoredFolder& dir, StoredFile file)
    : AtomicFileWriter(fs, dir, file, stored_file_name(file)) {}

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, const StoredFolder& dir, StoredFile file,
                                   const QString& name)
    : fs_(fs), folder_(dir), file_(file), name_(name) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

QString AtomicFileWriter::path() const {
    return join(folder_.path, stored_file_name(file_));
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
    const bool had_temporary = new_ != invalid_handle || !temporary_name_.isEmpty();
    discard();
    // A share that went away may keep the half-written file: it is named,
    // and the next start removes it.
    EntryKind left = EntryKind::missing;
    if (had_temporary && !temporary_name_.isEmpty() &&
        (fs_.entry_kind(dir_.handle(), temporary_name_, left) || left != EntryKind::missing))
        return {file_, path(),
                reason + temporary_left.arg(
                             QDir::toNativeSeparators(join(folder_.path, temporary_name_)))};
    return {file_, path(), reason};
}

StorageError AtomicFileWriter::changed_meanwhile() {
    StorageError error = failure(changed_during_save);
    error.changed_meanwhile = true;
    return error;
}

StorageError AtomicFileWriter::failure(const SystemError& error) {
    StorageError told = failure(error.reason);
    // Under the lock nothing of the save goes missing by itself: a network
    // client whose view of the folder is a moment old does not find a file
    // another computer has just replaced. A fresh try looks again.
    told.changed_meanwhile = error.kind == FileErrorKind::not_found;
    return told;
}

StorageStatus AtomicFileWriter::open() {
    FileSystem& fs = fs_;
    // A save that is refused anyway leaves no lock file behind either.
    EntryKind before = EntryKind::missing;
    if (auto error = entry_kind_of(fs, folder_.path, name_, file_, before))
        return failure(error->reason);
    if (before == EntryKind::other)
        return failure(not_a_regular_file);
    if (auto error = dir_.open(folder_, file_)) {
        failed_ = true;
        return error;
    }
    EntryKind kind = EntryKind::missing;
    if (auto error = fs.entry_kind(dir_.handle(), name_, kind))
        return failure(*error);
    if (kind == EntryKind::other)
        return failure(not_a_regular_file);
    if (kind == EntryKind::regular) {
        if (auto error = fs.open_for_reading(dir_.handle(), name_, old_)) {
            StorageError told = failure(stored_file_error(file_, path(), *error).reason);
            // A network client that still holds the name of a file another
            // computer has just replaced finds it gone: a fresh look finds
            // the new one.
            told.changed_meanwhile = error->kind != FileErrorKind::refused_entry &&
                                     error->kind != FileErrorKind::access_denied;
            return told;
        }
        if (auto error = fs.identity(old_, old_identity_))
            return failure(*error);
        old_size_ = old_identity_.size;
    }
    const QString host = fs.host_name();
    const qint64 pid = fs.process_id();
    for (int attempt = 0;; ++attempt) {
        temporary_name_ = temporary_file_name(name_, host, pid, random_suffix());
        auto error = fs.create_new(dir_.handle(), temporary_name_, new_);
        if (!error)
            break;
        if (error->kind != FileErrorKind::already_exists || attempt == 100) {
            temporary_name_.clear(); // not ours
            return failure(*error);
        }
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
    old_read_ += got;
    dir_.refresh(); // a slow share may take minutes for a few megabytes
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
    dir_.refresh();
    return std::nullopt;
}

// Looks at the stored file afresh, through the open handle and through its
// name: it must be the file open() found, of the same size and time, read
// to the end. A save of another computer that slipped past the locks, or a
// read cut short by a stale cached size, shows here.
bool AtomicFileWriter::old_file_unchanged() {
    if (old_ == invalid_handle) {
        EntryKind kind = EntryKind::missing;
        return !fs_.entry_kind(dir_.handle(), name_, kind) && kind == EntryKind::missing;
    }
    FileIdentity through_handle;
    FileIdentity through_name;
    return !fs_.identity(old_, through_handle) && through_handle == old_identity_ &&
           !fs_.entry_identity(dir_.handle(), name_, through_name) &&
           through_name == old_identity_ && old_read_ == old_identity_.size;
}

StorageStatus AtomicFileWriter::commit() {
    if (failed_ || new_ == invalid_handle)
        return StorageError{file_, path(), QString()};
    FileSystem& fs = fs_;
    dir_.refresh();
    if (auto error = fs.sync(new_))
        return failure(*error);
    FileIdentity written;
    if (auto error = fs.identity(new_, written))
        return failure(*error);
    const NativeHandle closing = new_;
    new_ = invalid_handle;
    if (auto error = fs.close(closing)) {
        (void)fs.remove(dir_.handle(), temporary_name_);
        return failure(*error);
    }
    if (carries_old_ && wait_for_caches_)
        std::this_thread::sleep_for(fs.attribute_cache_time());
    if (!dir_.still_held() || (carries_old_ && !old_file_unchanged())) {
        (void)fs.remove(dir_.handle(), temporary_name_);
        return changed_meanwhile();
    }
    close_quietly(fs, old_);
    if (auto error = rename_into_place(written))
        return error;
    // Until the directory is on disk, a power cut may still bring back the
    // old file.
    if (auto error = fs.sync_directory(dir_.handle())) {
        return failure(error->reason +
                       QStringLiteral("（新しい内容は置き換え済みですが、ディスクへの"
                                      "書き込みを確認できませんでした）"));
    }
    dir_.release_save_lock();
    return std::nullopt;
}

StorageStatus AtomicFileWriter::rename_into_place(const FileIdentity& written) {
    auto error = fs_.rename(dir_.handle(), temporary_name_, name_);
    if (!error)
        return std::nullopt;
    // A share may lose the answer to a rename it did: when the stored
    // file's name now leads to the file just written, the save is done.
    FileIdentity now;
    if (!fs_.entry_identity(dir_.handle(), name_, now) && now.same_file(written)) {
        temporary_name_.clear();
        return std::nullopt;
    }
    (void)fs_.remove(dir_.handle(), temporary_name_);
    return failure(*error);
}

QString not_a_regular_file_reason() {
    return not_a_regular_file;
}

StorageError stored_file_error(StoredFile file, const QString& path, const SystemError& error) {
    return {file, path,
            error.kind == FileErrorKind::refused_entry ? not_a_regular_file : error.reason};
}

StorageStatus write_whole_file(FileSystem& fs, const StoredFolder& dir, StoredFile file,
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

bool is_ordinary_file(FileSystem& fs, const QString& dir, StoredFile file) {
    EntryKind kind = EntryKind::missing;
    return !stored_entry_kind(fs, dir, file, kind) && kind == EntryKind::regular;
}

} // namespace varnelo
