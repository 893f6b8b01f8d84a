// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/save_lock.h"
#include "storage/storage_error.h"
#include "storage/stored_folder.h"

#include <QByteArray>
#include <chrono>

namespace varnelo {

// The program directory, opened and locked against every other save of this
// or another process, on this computer or another sharing the folder, for
// as long as this object lives. Saves in one directory therefore run one
// after the other, never over each other. Two locks serve: the system's
// lock on "varnelo.lock", which ends with a killed process, and the
// share's own exclusive creation of "varnelo-saving.lock" (see SaveLock),
// which holds where the first is not forwarded to the server. Where the
// file system offers no locks of the first kind, the second serves alone.
//
// The lock is tried once and never waited for here: a save that finds it
// held fails with `StorageError::in_use`, and the caller decides whether and
// when to try again (the window does so on a timer, so that it keeps
// painting meanwhile).
class LockedDirectory {
  public:
    explicit LockedDirectory(FileSystem& fs) : fs_(fs) {}
    ~LockedDirectory();
    LockedDirectory(const LockedDirectory&) = delete;
    LockedDirectory& operator=(const LockedDirectory&) = delete;

    // `file` is the stored file the caller is about to save: the errors
    // concern it, also those of the lock files. A folder that is no longer
    // the one `dir` was pinned to is refused before anything is made in it.
    [[nodiscard]] StorageStatus open(const StoredFolder& dir, StoredFile file);
    const DirectoryHandle& handle() const { return dir_; }
    // Keeps the save lock fresh during a long save.
    void refresh() { save_lock_.refresh(); }
    // Whether no other computer has taken the save lock over meanwhile.
    bool still_held() { return save_lock_.still_held(); }
    // The computer whose left-over save lock open() took over, if any.
    const QString& taken_over_from() const { return save_lock_.taken_over_from(); }
    // The save is over: other computers may save.
    void release_save_lock() { save_lock_.release(); }

  private:
    StorageError lock_file_error(StoredFile file, const QString& stored_path,
                                 const QString& lock_name, const SystemError& error);

    FileSystem& fs_;
    DirectoryHandle dir_;
    NativeHandle lock_ = invalid_handle;
    SaveLock save_lock_{fs_};
};

// Replaces one stored file of the program directory as a whole: the new
// content goes to a temporary file beside it, which is synced and renamed over
// the old one, and the directory is synced, only when every step succeeded.
// A crash, a kill, a full or failing disk leaves the old file untouched; a
// save that reports success is on disk. The stored file is never followed
// through a link: a link, a directory, a device or a FIFO in its place is an
// error and stays as it is. The replacement keeps the old file's owner,
// group, permissions and access list where the process may set them, and
// is refused when the group of a group-writable file cannot be kept.
//
// Qt's QSaveFile and QLockFile do not serve here: QSaveFile follows links,
// and neither holds a lock from reading the old content to the rename nor
// syncs the directory after it.
class AtomicFileWriter {
  public:
    AtomicFileWriter(FileSystem& fs, const StoredFolder& dir, StoredFile file);
    // Writes `name`, a small file of the program's own kept beside the
    // stored file `file`, under the same lock; its errors concern `file`.
    AtomicFileWriter(FileSystem& fs, const StoredFolder& dir, StoredFile file, const QString& name);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Takes the directory's lock, opens the old file when there is one and
    // creates the temporary file.
    [[nodiscard]] StorageStatus open();
    // Whether a stored file was there when open() looked.
    bool has_old_file() const { return old_ != invalid_handle; }
    // The old file's size when open() found it, for a progress display.
    qint64 old_size() const { return old_size_; }
    // Reads the old file from its start; `got` is 0 at its end.
    [[nodiscard]] StorageStatus read_old(char* buffer, qint64 max, qint64& got);
    // The new content carries the old one: commit() then renames only when
    // the stored file is still the one open() found (or still missing) and
    // all of it was read; otherwise it fails with `changed_meanwhile`.
    void carries_old_content() { carries_old_ = true; }
    // What was read may be older than the file: a network client's cached
    // size can end a read early. commit() first waits out such a cache and
    // then looks at the file afresh.
    void check_after_caches_expire() { wait_for_caches_ = true; }
    // The computer whose left-over save lock this save took over, if any.
    const QString& lock_taken_over_from() const { return dir_.taken_over_from(); }

    [[nodiscard]] StorageStatus write(const char* data, qint64 size);
    [[nodiscard]] StorageStatus write(const QByteArray& bytes) {
        return write(bytes.constData(), bytes.size());
    }
    // Puts the new content in place. Without a call to commit() the old file
    // stays as it was and the temporary file is removed.
    [[nodiscard]] StorageStatus commit();

    // The stored file's path, which every error names.
    QString path() const;

  private:
    StorageError failure(const SystemError& error);
    StorageError failure(const QString& reason);
    StorageError changed_meanwhile();
    bool old_file_unchanged();
    [[nodiscard]] StorageStatus rename_into_place(const FileIdentity& written);
    void discard();

    FileSystem& fs_;
    StoredFolder folder_;
    StoredFile file_;
    QString name_;
    QString temporary_name_;
    LockedDirectory dir_{fs_};
    NativeHandle old_ = invalid_handle;
    FileIdentity old_identity_;
    qint64 old_size_ = 0;
    qint64 old_read_ = 0;
    NativeHandle new_ = invalid_handle;
    qint64 unsynced_ = 0;
    bool carries_old_ = false;
    bool wait_for_caches_ = false;
    bool failed_ = false;
};

[[nodiscard]] StorageStatus write_whole_file(FileSystem& fs, const StoredFolder& dir,
                                             StoredFile file, const QByteArray& content);

// The error for the stored file `file` at `path`; a refused link or special
// file is named as such.
StorageError stored_file_error(StoredFile file, const QString& path, const SystemError& error);

// Why a link, a folder, a device or a FIFO in a stored file's place is left
// alone, in Japanese.
QString not_a_regular_file_reason();

// Looks at the stored file `file` in `dir` without following a link.
[[nodiscard]] StorageStatus stored_entry_kind(FileSystem& fs, const QString& dir, StoredFile file,
                                              EntryKind& kind);

// Whether `file` in `dir` is a regular file of its own, not reached through a
// link: a directory, a device or a link of that name counts as missing.
bool is_ordinary_file(FileSystem& fs, const QString& dir, StoredFile file);

} // namespace varnelo
