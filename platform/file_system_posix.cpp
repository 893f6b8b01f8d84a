// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_system.h"

#include "platform/file_error_reason.h"

#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace varnelo {

namespace {

SystemError error_from(int code) {
    return {code, file_error_reason(code), errno_error_kind(code)};
}

SystemStatus last_error() {
    return error_from(errno);
}

int fd(NativeHandle handle) {
    return int(handle);
}

QByteArray encoded(const QString& name) {
    return QFile::encodeName(name);
}

// Neither blocks on a FIFO nor follows a link, and is never inherited by a
// started viewer.
constexpr int safe_open_flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

EntryKind kind_of(const struct stat& st) {
    return S_ISREG(st.st_mode) ? EntryKind::regular : EntryKind::other;
}

// Opens `name` only when it is a regular file, and makes sure that what was
// opened is the file that was looked at, not a link or device swapped in
// between. A FIFO or a device is never opened.
SystemStatus open_regular_once(const DirectoryHandle& dir, const QString& name, int flags,
                               NativeHandle& file, bool& replaced) {
    replaced = false;
    struct stat before {};
    if (fstatat(fd(dir.handle), encoded(name).constData(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return last_error();
    if (!S_ISREG(before.st_mode))
        return error_from(S_ISDIR(before.st_mode) ? EISDIR : EINVAL);
    const int opened = openat(fd(dir.handle), encoded(name).constData(), flags | safe_open_flags);
    if (opened < 0)
        return last_error();
    struct stat after {};
    if (fstat(opened, &after) != 0 || !S_ISREG(after.st_mode) || after.st_ino != before.st_ino ||
        after.st_dev != before.st_dev) {
        // Another save renaming its new file into place looks just like this.
        replaced = S_ISREG(after.st_mode);
        ::close(opened);
        return error_from(EINVAL);
    }
    // Reads go on blocking normally; O_NONBLOCK only guarded the open.
    fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    file = opened;
    return std::nullopt;
}

SystemStatus open_regular(const DirectoryHandle& dir, const QString& name, int flags,
                          NativeHandle& file) {
    for (int attempt = 0;; ++attempt) {
        bool replaced = false;
        auto error = open_regular_once(dir, name, flags, file, replaced);
        if (!error || !replaced || attempt == 100)
            return error;
    }
}

// The group's name for the operator, or its number where it has none.
QString group_name(gid_t gid) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QFile::decodeName(found->gr_name);
    return QString::number(gid);
}

SystemError group_not_kept(gid_t gid) {
    SystemError error = error_from(EPERM);
    error.reason =
        QStringLiteral(
            "このファイルはグループ「%1」で共有されていますが、このユーザーはそのグループに"
            "属していないため、グループを保ったまま保存できません。保存するとほかのメンバー"
            "が書き込めなくなるため、保存しませんでした。管理者に、このユーザーをグループ"
            "「%1」に加えてもらってください。")
            .arg(group_name(gid));
    return error;
}

// Gives the replacement `to` (whose state is `made`) the owner and group of
// the old file `old`. Only a privileged process may give a file away; others
// become its owner, but keep the group a team shares wherever they belong to
// it. A group-writable file whose group cannot be kept is not replaced: the
// other members would lose it.
SystemStatus keep_owner_and_group(const struct stat& old, const struct stat& made, int to) {
    if (old.st_uid == made.st_uid && old.st_gid == made.st_gid)
        return std::nullopt;
    if (fchown(to, old.st_uid, old.st_gid) == 0)
        return std::nullopt;
    if (errno != EPERM)
        return last_error();
    if (old.st_gid == made.st_gid || fchown(to, uid_t(-1), old.st_gid) == 0)
        return std::nullopt;
    if (errno != EPERM)
        return last_error();
    if ((old.st_mode & S_IWGRP) != 0)
        return group_not_kept(old.st_gid);
    return std::nullopt;
}

#ifdef Q_OS_LINUX
const char posix_access_list[] = "system.posix_acl_access";

// The names of the file's extended attributes, each ending in a NUL.
SystemStatus attribute_names(int file, QByteArray& names) {
    for (;;) {
        const ssize_t size = flistxattr(file, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::nullopt : last_error();
        names.resize(size);
        const ssize_t got = flistxattr(file, names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            return std::nullopt;
        }
        if (errno != ERANGE) // grown meanwhile
            return last_error();
    }
}

SystemStatus attribute_value(int file, const char* name, QByteArray& value) {
    for (;;) {
        const ssize_t size = fgetxattr(file, name, nullptr, 0);
        if (size < 0)
            return last_error();
        value.resize(size);
        const ssize_t got = fgetxattr(file, name, value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            return std::nullopt;
        }
        if (errno != ERANGE)
            return last_error();
    }
}
#endif

// Copies the old file's extended attributes, among them its POSIX access
// list, to the replacement, and takes from the replacement an access list
// that only the folder's default gave it. An attribute this process may not
// set (another user's security label, a trusted one) is left out; the
// access list, which the owner of the replacement may always set, never is.
SystemStatus copy_extended_attributes(int from, int to) {
#ifdef Q_OS_LINUX
    QByteArray names;
    if (auto error = attribute_names(from, names))
        return error;
    bool has_access_list = false;
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const bool access_list = name == posix_access_list;
        has_access_list = has_access_list || access_list;
        QByteArray value;
        if (auto error = attribute_value(from, name.constData(), value)) {
            if (error->code == ENODATA) // removed meanwhile
                continue;
            return error;
        }
        if (fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        if (access_list || (errno != EPERM && errno != EACCES && errno != ENOTSUP))
            return last_error();
    }
    if (!has_access_list && fremovexattr(to, posix_access_list) != 0 && errno != ENODATA &&
        errno != ENOTSUP)
        return last_error();
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
    return std::nullopt;
}

} // namespace

SystemStatus NativeFileSystem::open_directory(const QString& path, NativeHandle& directory) {
    const int opened = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return last_error();
    directory = opened;
    return std::nullopt;
}

SystemStatus NativeFileSystem::close_directory(NativeHandle directory) {
    if (::close(fd(directory)) != 0)
        return last_error();
    return std::nullopt;
}

bool NativeFileSystem::can_create_files_in(const QString& path) {
    // Checked against the effective user, the mount (read-only) and the
    // directory's permissions together, without writing anything.
    struct stat st {};
    const QByteArray native = encoded(path);
    return stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

SystemStatus NativeFileSystem::entry_kind(const DirectoryHandle& dir, const QString& name,
                                          EntryKind& kind) {
    struct stat st {};
    if (fstatat(fd(dir.handle), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            kind = EntryKind::missing;
            return std::nullopt;
        }
        return last_error();
    }
    kind = kind_of(st);
    return std::nullopt;
}

SystemStatus NativeFileSystem::list_names(const DirectoryHandle& dir, QStringList& names) {
    // fdopendir takes over the descriptor it is given, so give it a copy.
    const int copy = fcntl(fd(dir.handle), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return last_error();
    DIR* stream = fdopendir(copy);
    if (!stream) {
        const int code = errno;
        ::close(copy);
        return error_from(code);
    }
    rewinddir(stream);
    names.clear();
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        names << QFile::decodeName(entry->d_name);
        errno = 0;
    }
    const int code = errno;
    closedir(stream);
    if (code != 0)
        return error_from(code);
    return std::nullopt;
}

SystemStatus NativeFileSystem::is_own_entry(const DirectoryHandle& dir, const QString& name,
                                            bool& own) {
    struct stat st {};
    if (fstatat(fd(dir.handle), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_error();
    own = st.st_uid == geteuid();
    return std::nullopt;
}

SystemStatus NativeFileSystem::open_for_reading(const DirectoryHandle& dir, const QString& name,
                                                NativeHandle& file) {
    return open_regular(dir, name, O_RDONLY, file);
}

SystemStatus NativeFileSystem::create_new(const DirectoryHandle& dir, const QString& name,
                                          NativeHandle& file) {
    const int opened = openat(fd(dir.handle), encoded(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (opened < 0)
        return last_error();
    file = opened;
    return std::nullopt;
}

SystemStatus NativeFileSystem::file_size(NativeHandle file, qint64& size) {
    struct stat st {};
    if (fstat(fd(file), &st) != 0)
        return last_error();
    size = st.st_size;
    return std::nullopt;
}

SystemStatus NativeFileSystem::read(NativeHandle file, char* buffer, qint64 max, qint64& got) {
    for (;;) {
        const ssize_t n = ::read(fd(file), buffer, size_t(max));
        if (n >= 0) {
            got = n;
            return std::nullopt;
        }
        if (errno != EINTR)
            return last_error();
    }
}

SystemStatus NativeFileSystem::write(NativeHandle file, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd(file), data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return last_error();
        }
        if (n == 0)
            return error_from(EIO);
        data += n;
        size -= n;
    }
    return std::nullopt;
}

SystemStatus NativeFileSystem::keep_owner_and_mode(NativeHandle from, NativeHandle to) {
    struct stat old {
    }, made{};
    if (fstat(fd(from), &old) != 0 || fstat(fd(to), &made) != 0)
        return last_error();
    if (auto error = keep_owner_and_group(old, made, fd(to)))
        return error;
    // After fchown, which clears set-user-ID and set-group-ID bits.
    if (fchmod(fd(to), old.st_mode & 07777) != 0 && errno != EPERM)
        return last_error();
    // After fchmod, which would otherwise narrow the access list's mask.
    return copy_extended_attributes(fd(from), fd(to));
}

void NativeFileSystem::start_writeback(NativeHandle file) {
#ifdef Q_OS_LINUX
    (void)sync_file_range(fd(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
#endif
}

SystemStatus NativeFileSystem::sync(NativeHandle file) {
    if (fdatasync(fd(file)) != 0)
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::close(NativeHandle file) {
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    if (::close(fd(file)) != 0)
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::rename(const DirectoryHandle& dir, const QString& from,
                                      const QString& to) {
    if (renameat(fd(dir.handle), encoded(from).constData(), fd(dir.handle),
                 encoded(to).constData()) != 0)
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::sync_directory(const DirectoryHandle& dir) {
    if (fsync(fd(dir.handle)) == 0)
        return std::nullopt;
    // Some network and FUSE file systems cannot sync a folder at all: they
    // put a rename on the server as it happens, and there is nothing to wait
    // for.
    if (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS)
        return std::nullopt;
    return last_error();
}

SystemStatus NativeFileSystem::remove(const DirectoryHandle& dir, const QString& name) {
    if (unlinkat(fd(dir.handle), encoded(name).constData(), 0) != 0)
        return last_error();
    return std::nullopt;
}

namespace {

// Read permission only where there is write permission: a flock() through a
// descriptor opened for reading blocks writers as well as one opened for
// writing, so whoever may not write must not open the lock at all.
mode_t lock_mode(mode_t mode) {
    const mode_t write = mode & 0222;
    return write | (write << 1);
}

} // namespace

namespace {

// The stored file `like` when it is there, else the folder: whose the lock
// file is, and which mode it follows. Before there is a stored file, whoever
// may make one in the folder may take the lock.
bool lock_model(const DirectoryHandle& dir, const QString& like, struct stat& model) {
    if (!like.isEmpty() &&
        fstatat(fd(dir.handle), encoded(like).constData(), &model, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(model.st_mode))
        return true;
    if (fstat(fd(dir.handle), &model) != 0)
        model = {};
    return false;
}

// Gives the lock file the owner and group of `model`: root's run in a
// user's folder leaves the lock the user's. Others can only give it the
// group, where they belong to it. The lock still serves when neither works.
void follow_owner(int lock, const struct stat& own, const struct stat& model) {
    if (own.st_uid == model.st_uid && own.st_gid == model.st_gid)
        return;
    if (fchown(lock, model.st_uid, model.st_gid) != 0 && own.st_gid != model.st_gid)
        (void)fchown(lock, uid_t(-1), model.st_gid);
}

// Whoever may write the stored files must be able to take the lock: its
// owner (or root) brings it into line with them at every save, after an
// administrator changed their mode or group, or an earlier version left it
// readable by everyone or root's.
SystemStatus follow_stored_files(NativeHandle file, bool stored_model, const struct stat& model) {
    struct stat st {};
    if (fstat(fd(file), &st) != 0 || (st.st_uid != geteuid() && geteuid() != 0))
        return std::nullopt;
    if (stored_model)
        follow_owner(int(file), st, model);
    const mode_t wanted = lock_mode(stored_model ? model.st_mode : st.st_mode);
    if ((st.st_mode & 07777) != wanted)
        (void)fchmod(fd(file), wanted);
    return std::nullopt;
}

} // namespace

SystemStatus NativeFileSystem::open_lock_file(const DirectoryHandle& dir, const QString& name,
                                              const QString& like, NativeHandle& file) {
    EntryKind kind = EntryKind::missing;
    if (auto error = entry_kind(dir, name, kind))
        return error;
    if (kind == EntryKind::other)
        return error_from(EINVAL);
    struct stat model {};
    const bool stored_model = lock_model(dir, like, model);
    if (kind == EntryKind::missing) {
        // Created with write permission only (what the umask leaves of it),
        // so that nobody can open it for reading before its mode is set.
        // O_EXCL refuses a link planted meanwhile.
        const int created = openat(fd(dir.handle), encoded(name).constData(),
                                   O_RDWR | O_CREAT | O_EXCL | safe_open_flags, 0222);
        if (created >= 0) {
            struct stat own {};
            if (fstat(created, &own) == 0)
                follow_owner(created, own, model);
            if (fstat(created, &own) != 0 || fchmod(created, lock_mode(model.st_mode)) != 0) {
                const int code = errno;
                ::close(created);
                (void)unlinkat(fd(dir.handle), encoded(name).constData(), 0);
                return error_from(code);
            }
            file = created;
            return std::nullopt;
        }
        if (errno != EEXIST)
            return last_error();
        // Another program made it just now. A network client may still
        // remember the name as missing (for a second, on FUSE or NFS) and
        // not find it by name meanwhile.
        for (int waited_ms = 0; waited_ms < 2000; waited_ms += 20) {
            auto error = open_regular(dir, name, O_RDWR, file);
            if (!error || error->code != ENOENT)
                return error ? error : follow_stored_files(file, stored_model, model);
            usleep(20000);
        }
    }
    if (auto error = open_regular(dir, name, O_RDWR, file))
        return error;
    return follow_stored_files(file, stored_model, model);
}

QString NativeFileSystem::owner_name(const DirectoryHandle& dir, const QString& name) {
    struct stat st {};
    if (fstatat(fd(dir.handle), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QFile::decodeName(found->pw_name);
    return QString::number(st.st_uid);
}

SystemStatus NativeFileSystem::try_lock(NativeHandle file, bool& locked) {
    for (;;) {
        if (flock(fd(file), LOCK_EX | LOCK_NB) == 0) {
            locked = true;
            return std::nullopt;
        }
        if (errno == EWOULDBLOCK) {
            locked = false;
            return std::nullopt;
        }
        if (errno != EINTR)
            return last_error(); // ENOLCK and the like: see errno_error_kind
    }
}

namespace {

FileIdentity identity_of(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

SystemStatus NativeFileSystem::identity(NativeHandle file, FileIdentity& id) {
    struct stat st {};
    if (fstat(fd(file), &st) != 0)
        return last_error();
    id = identity_of(st);
    return std::nullopt;
}

SystemStatus NativeFileSystem::entry_identity(const DirectoryHandle& dir, const QString& name,
                                              FileIdentity& id) {
    struct stat st {};
    if (fstatat(fd(dir.handle), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_error();
    id = identity_of(st);
    return std::nullopt;
}

SystemStatus NativeFileSystem::touch(NativeHandle file) {
    if (futimens(fd(file), nullptr) != 0)
        return last_error();
    return std::nullopt;
}

QString NativeFileSystem::host_name() {
    return QSysInfo::machineHostName();
}

qint64 NativeFileSystem::process_id() {
    return qint64(getpid());
}

bool NativeFileSystem::process_exists(qint64 pid) {
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // A process of another user answers EPERM: it is there all the same.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace varnelo
