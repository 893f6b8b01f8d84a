// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The calls through which the stored files are read and replaced. The window
// gets the native file system from main(); tests pass in one that fails
// single calls as a failing disk would. (Finding and creating the per-user
// folder is left to Qt: QStandardPaths and QDir::mkpath.)
//
// Design: the program directory is opened once as a directory handle and each
// stored file is named relative to it, so that nothing is reached through a
// symbolic link or outside that directory. A save holds an exclusive lock on
// a lock file in the directory from reading the old content to the rename
// (and, for computers sharing the folder over a network, a second lock file
// that only one of them can create), writes a temporary file beside the
// stored one, syncs it, renames it over the old file and syncs the
// directory.
//
// - file_system_posix.cpp implements it with openat(O_NOFOLLOW), fstat,
//   flock, fdatasync, fchown/fchmod and the extended attributes, renameat
//   and an fsync of the directory.
// - A Windows implementation (file_system_windows.cpp) provides the same
//   class with CreateFileW (FILE_FLAG_OPEN_REPARSE_POINT, checking the file
//   type), LockFileEx, FlushFileBuffers and MoveFileExW with
//   MOVEFILE_WRITE_THROUGH; `DirectoryHandle::path` serves it where Windows
//   has no handle-relative call.
//
// Tests derive from NativeFileSystem and override single calls.

#include "platform/file_error_reason.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>

namespace varnelo {

// A file descriptor, or a Windows HANDLE.
using NativeHandle = std::intptr_t;
constexpr NativeHandle invalid_handle = -1;

// A failed call: the system's error number (errno, or GetLastError()), its
// text for the operator, and its kind, which is what the shared code looks
// at (the numbers of the two systems overlap).
struct SystemError {
    int code = 0;
    QString reason;
    FileErrorKind kind = FileErrorKind::other;
};
using SystemStatus = std::optional<SystemError>;

struct DirectoryHandle {
    NativeHandle handle = invalid_handle;
    QString path; // for messages, and for systems without handle-relative calls
};

// Which file a handle or a name leads to, and its state: two looks at one
// unchanged file give equal identities. `device` and `file` name the file
// itself (a folder, too); `size` and `modified` change with its content.
struct FileIdentity {
    quint64 device = 0;
    quint64 file = 0;
    qint64 size = 0;
    qint64 modified_ns = 0; // since 1970, as the file system keeps it
    bool operator==(const FileIdentity&) const = default;
    // The same file, whatever became of its content.
    bool same_file(const FileIdentity& other) const {
        return device == other.device && file == other.file;
    }
};

// What a name in the program directory is. Anything but a regular file (a
// symbolic link, a directory, a device, a FIFO, a socket) is `other`.
enum class EntryKind { missing, regular, other };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual SystemStatus open_directory(const QString& path, NativeHandle& directory) = 0;
    virtual SystemStatus close_directory(NativeHandle directory) = 0;
    // Whether this process may create files in `path`, found without
    // creating anything.
    virtual bool can_create_files_in(const QString& path) = 0;

    // Looks at the name itself, never at what a link points to.
    virtual SystemStatus entry_kind(const DirectoryHandle& dir, const QString& name,
                                    EntryKind& kind) = 0;
    virtual SystemStatus list_names(const DirectoryHandle& dir, QStringList& names) = 0;
    // Whether `name` (not followed through a link) belongs to the user this
    // process runs as.
    virtual SystemStatus is_own_entry(const DirectoryHandle& dir, const QString& name,
                                      bool& own) = 0;

    // Opens an existing regular file for reading. A link, a device, a FIFO or
    // a directory is refused without being opened for use.
    virtual SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                          NativeHandle& file) = 0;
    // Creates a new file for writing; fails when the name exists in any form.
    // The mode is the usual one for new files (0666 less the umask).
    virtual SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                                    NativeHandle& file) = 0;
    virtual SystemStatus file_size(NativeHandle file, qint64& size) = 0;
    // Reads up to `max` bytes; `got` is 0 at the end of the file.
    virtual SystemStatus read(NativeHandle file, char* buffer, qint64 max, qint64& got) = 0;
    // Writes every byte or fails.
    virtual SystemStatus write(NativeHandle file, const char* data, qint64 size) = 0;
    // Gives `to` the owner, group, permissions and extended attributes (the
    // POSIX access list among them) of `from`, as far as this process may
    // set them. Fails, rather than leave the other members of a team without
    // it, when `from` is group-writable and its group cannot be kept.
    virtual SystemStatus keep_owner_and_mode(NativeHandle from, NativeHandle to) = 0;
    // Starts writing what was written so far to disk without waiting, so
    // that the final sync of a large file has little left to do. Only a hint.
    virtual void start_writeback(NativeHandle /*file*/) {}
    // Puts the file's content on disk.
    virtual SystemStatus sync(NativeHandle file) = 0;
    virtual SystemStatus close(NativeHandle file) = 0;
    // Renames `from` over `to` in one step (a link named `to` is replaced
    // itself, never followed).
    virtual SystemStatus rename(const DirectoryHandle& dir, const QString& from,
                                const QString& to) = 0;
    // Puts the directory's entries (a rename) on disk.
    virtual SystemStatus sync_directory(const DirectoryHandle& dir) = 0;
    virtual SystemStatus remove(const DirectoryHandle& dir, const QString& name) = 0;

    // Opens for writing (creating it when missing) a regular file that only
    // serves as a lock. Exactly those who may write the stored files may
    // open it: it grants reading only where it grants writing, as the stored
    // file `like` does (0644 gives 0600, a group's 0664 gives 0660), or as
    // new files do when `like` is missing. It is made with the owner and
    // group of `like` (or of the folder), and its owner brings its mode and
    // group into line with `like` at every opening. The lock ends when the
    // handle is closed or the process ends, however it ends.
    virtual SystemStatus open_lock_file(const DirectoryHandle& dir, const QString& name,
                                        const QString& like, NativeHandle& file) = 0;
    virtual SystemStatus try_lock(NativeHandle file, bool& locked) = 0;
    // The user name of whoever owns `name` (not followed through a link), for
    // the operator; empty when the system cannot tell.
    virtual QString owner_name(const DirectoryHandle& dir, const QString& name) = 0;

    // What an open file, or a folder's handle, is now.
    virtual SystemStatus identity(NativeHandle file, FileIdentity& id) = 0;
    // What `name` is now, not followed through a link.
    virtual SystemStatus entry_identity(const DirectoryHandle& dir, const QString& name,
                                        FileIdentity& id) = 0;
    // Sets the file's modification time to now: a lock that is still held.
    virtual SystemStatus touch(NativeHandle file) = 0;

    // Who saves: a lock file on a shared folder names the computer and the
    // process that holds it, so that others can tell a live holder from
    // one that went away.
    virtual QString host_name() = 0;
    virtual qint64 process_id() = 0;
    // Whether a process of this number runs on this computer.
    virtual bool process_exists(qint64 pid) = 0;
    // How long a network client may go on showing a file's old size and
    // time after another computer changed it (CIFS and FUSE keep them for a
    // second by default; NFS looks afresh at every opening).
    virtual std::chrono::milliseconds attribute_cache_time() {
        return std::chrono::milliseconds(1500);
    }
};

class NativeFileSystem : public FileSystem {
  public:
    SystemStatus open_directory(const QString& path, NativeHandle& directory) override;
    SystemStatus close_directory(NativeHandle directory) override;
    bool can_create_files_in(const QString& path) override;
    SystemStatus entry_kind(const DirectoryHandle& dir, const QString& name,
                            EntryKind& kind) override;
    SystemStatus list_names(const DirectoryHandle& dir, QStringList& names) override;
    SystemStatus is_own_entry(const DirectoryHandle& dir, const QString& name, bool& own) override;
    SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                  NativeHandle& file) override;
    SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                            NativeHandle& file) override;
    SystemStatus file_size(NativeHandle file, qint64& size) override;
    SystemStatus read(NativeHandle file, char* buffer, qint64 max, qint64& got) override;
    SystemStatus write(NativeHandle file, const char* data, qint64 size) override;
    SystemStatus keep_owner_and_mode(NativeHandle from, NativeHandle to) override;
    void start_writeback(NativeHandle file) override;
    SystemStatus sync(NativeHandle file) override;
    SystemStatus close(NativeHandle file) override;
    SystemStatus rename(const DirectoryHandle& dir, const QString& from,
                        const QString& to) override;
    SystemStatus sync_directory(const DirectoryHandle& dir) override;
    SystemStatus remove(const DirectoryHandle& dir, const QString& name) override;
    SystemStatus open_lock_file(const DirectoryHandle& dir, const QString& name,
                                const QString& like, NativeHandle& file) override;
    SystemStatus try_lock(NativeHandle file, bool& locked) override;
    QString owner_name(const DirectoryHandle& dir, const QString& name) override;
    SystemStatus identity(NativeHandle file, FileIdentity& id) override;
    SystemStatus entry_identity(const DirectoryHandle& dir, const QString& name,
                                FileIdentity& id) override;
    SystemStatus touch(NativeHandle file) override;
    QString host_name() override;
    qint64 process_id() override;
    bool process_exists(qint64 pid) override;
};

} // namespace varnelo
