// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/storage_error.h"

#include <QByteArray>

namespace varnelo {

// The program directory, opened and locked against every other save of this
// or another process, for as long as this object lives. Saves in one
// directory therefore run one after the other, never over each other. The
// lock of a process that was killed ends with it.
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
    // concern it, also those of the lock file.
    [[nodiscard]] StorageStatus open(const QString& dir, StoredFile file);
    const DirectoryHandle& handle() const { return dir_; }

  private:
    StorageError lock_file_error(StoredFile file, const QString& stored_path,
                                 const SystemError& error);

    FileSystem& fs_;
    DirectoryHandle dir_;
    NativeHandle lock_ = invalid_handle;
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
    AtomicFileWriter(FileSystem& fs, const QString& dir, StoredFile file);
    // Writes `name`, a small file of the program's own kept beside the
    // stored file `file`, under the same lock; its errors concern `file`.
    AtomicFileWriter(FileSystem& fs, const QString& dir, StoredFile file, const QString& name);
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
    void discard();

    FileSystem& fs_;
    QString dir_path_;
    StoredFile file_;
    QString name_;
    QString temporary_name_;
    LockedDirectory dir_{fs_};
    NativeHandle old_ = invalid_handle;
    qint64 old_size_ = 0;
    NativeHandle new_ = invalid_handle;
    qint64 unsynced_ = 0;
    bool failed_ = false;
};

[[nodiscard]] StorageStatus write_whole_file(FileSystem& fs, const QString& dir, StoredFile file,
                                             const QByteArray& content);

// The error for the stored file `file` at `path`; a refused link or special
// file is named as such.
StorageError stored_file_error(StoredFile file, const QString& path, const SystemError& error);

// Why a link, a folder, a device or a FIFO in a stored file's place is left
// alone, in Japanese.
QString not_a_regular_file_reason();

// Looks at the stored file `file` in `dir` without following a link.
[[nodiscard]] StorageStatus stored_entry_kind(FileSystem& fs, const QString& dir, StoredFile file,
                                              EntryKind& kind);

// Removes what a save that was killed may have left: this user's temporary
// files of the stored files (".name.varnelo-tmp-XXXXXX"), only while no save
// holds the lock. No other name is ever removed. What cannot be removed now
// (the lock held, the folder unreadable) stays for the next start.
void remove_stale_temporary_files(FileSystem& fs, const QString& dir);

// Whether `file` in `dir` is a regular file of its own, not reached through a
// link: a directory, a device or a link of that name counts as missing.
bool is_ordinary_file(FileSystem& fs, const QString& dir, StoredFile file);

} // namespace varnelo
