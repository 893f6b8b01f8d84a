// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Loaded with LD_PRELOAD into a program under test, it answers some system
// calls the way network file systems do. VARNELO_SHIM lists what to do,
// separated by commas:
//
//   flock=ENOLCK             every flock() fails (a share without locks)
//   fsync_dir=EINVAL         fsync() of a folder fails (nothing to sync)
//   rename_reply_lost=EIO    renameat() renames, then reports the error
//   rename=ESTALE            renameat() fails and renames nothing
//   write_tmp=ENOTCONN       writing a temporary file of a save fails
//
// The error may be any of the names below.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Named {
    const char* name;
    int code;
};

constexpr Named errors[] = {
    {"ENOLCK", ENOLCK},       {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS},
    {"EINVAL", EINVAL},       {"ENOTSUP", ENOTSUP},       {"EIO", EIO},
    {"ENOENT", ENOENT},       {"ESTALE", ESTALE},         {"ENOTCONN", ENOTCONN},
    {"EBUSY", EBUSY},         {"EXDEV", EXDEV},           {"ETXTBSY", ETXTBSY},
    {"EHOSTDOWN", EHOSTDOWN}, {"ETIMEDOUT", ETIMEDOUT}};

// The error set for `what` in VARNELO_SHIM, or 0.
int injected(const char* what) {
    const char* list = std::getenv("VARNELO_SHIM");
    if (!list)
        return 0;
    const size_t length = std::strlen(what);
    for (const char* p = list; (p = std::strstr(p, what)) != nullptr; p += length) {
        if ((p != list && p[-1] != ',') || p[length] != '=')
            continue;
        const char* value = p + length + 1;
        const size_t value_length = std::strcspn(value, ",");
        for (const Named& error : errors) {
            if (std::strlen(error.name) == value_length &&
                std::strncmp(value, error.name, value_length) == 0)
                return error.code;
        }
    }
    return 0;
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool is_directory(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_temporary_file(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return std::strstr(target, ".varnelo-tmp-") != nullptr;
}

} // namespace

extern "C" {

int flock(int fd, int operation) {
    if (const int code = injected("flock")) {
        errno = code;
        return -1;
    }
    return next<int (*)(int, int)>("flock")(fd, operation);
}

int fsync(int fd) {
    if (const int code = injected("fsync_dir"); code && is_directory(fd)) {
        errno = code;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    if (const int code = injected("rename")) {
        errno = code;
        return -1;
    }
    const int result =
        next<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir, to);
    if (const int code = injected("rename_reply_lost"); code && result == 0) {
        errno = code;
        return -1;
    }
    return result;
}

ssize_t write(int fd, const void* data, size_t size) {
    if (const int code = injected("write_tmp"); code && is_temporary_file(fd)) {
        errno = code;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}
}
