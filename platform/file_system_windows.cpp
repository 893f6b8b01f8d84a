// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The stored files' calls on Windows. Windows has no calls relative to a
// directory handle, so names are joined to the directory's path; the
// directory handle is still held open, which keeps the directory from being
// removed or renamed during a save. Links (symbolic links, junctions) are
// opened as themselves and refused, never followed.

#include "platform/file_system.h"

#include <QDir>
#include <QSysInfo>
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <memory>

namespace varnelo {

namespace {

SystemError error_from(DWORD code) {
    return {int(code), windows_error_reason(code, qt_error_string(int(code))),
            windows_error_kind(code)};
}

SystemStatus last_error() {
    return error_from(GetLastError());
}

// Something other than an ordinary file stands where one was expected.
SystemError refused(bool directory) {
    SystemError error = error_from(directory ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED);
    error.kind = FileErrorKind::refused_entry;
    return error;
}

HANDLE win(NativeHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

NativeHandle native(HANDLE handle) {
    return reinterpret_cast<NativeHandle>(handle);
}

std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

std::wstring wide_in(const DirectoryHandle& dir, const QString& name) {
    return wide(QDir(dir.path).filePath(name));
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD not_regular =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// Checks that an opened handle is an ordinary file on a disk: not a
// directory, a link or a device. Closes it and fails otherwise.
SystemStatus keep_if_regular(HANDLE opened, NativeHandle& file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(opened) != FILE_TYPE_DISK || !GetFileInformationByHandle(opened, &info) ||
        (info.dwFileAttributes & not_regular) != 0) {
        const bool directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        CloseHandle(opened);
        return refused(directory);
    }
    file = native(opened);
    return std::nullopt;
}

SystemStatus open_regular(const DirectoryHandle& dir, const QString& name, DWORD access,
                          DWORD disposition, NativeHandle& file) {
    const HANDLE opened =
        CreateFileW(wide_in(dir, name).c_str(), access, share_all, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return last_error();
    return keep_if_regular(opened, file);
}

} // namespace

SystemStatus NativeFileSystem::open_directory(const QString& path, NativeHandle& directory) {
    // Backup semantics is what lets CreateFile open a directory.
    const HANDLE opened = CreateFileW(wide(path).c_str(), FILE_LIST_DIRECTORY, share_all, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return last_error();
    // Backup semantics opens an ordinary file just as well.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(opened, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(opened);
        return error_from(ERROR_DIRECTORY);
    }
    directory = native(opened);
    return std::nullopt;
}

SystemStatus NativeFileSystem::close_directory(NativeHandle directory) {
    if (!CloseHandle(win(directory)))
        return last_error();
    return std::nullopt;
}

bool NativeFileSystem::can_create_files_in(const QString& path) {
    // Opening the directory for adding files is checked against its access
    // list and a write-protected medium, and creates nothing. Under Program
    // Files an ordinary user is refused.
    const HANDLE opened = CreateFileW(wide(path).c_str(), FILE_ADD_FILE, share_all, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool directory = GetFileInformationByHandle(opened, &info) &&
                           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(opened);
    return directory;
}

SystemStatus NativeFileSystem::entry_kind(const DirectoryHandle& dir, const QString& name,
                                          EntryKind& kind) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide_in(dir, name).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            kind = EntryKind::missing;
            return std::nullopt;
        }
        return error_from(code);
    }
    // A hidden or system file is still the operator's file: it is read and
    // replaced like any other, never overwritten as if it were missing.
    kind = (data.dwFileAttributes & not_regular) != 0 ? EntryKind::other : EntryKind::regular;
    return std::nullopt;
}

SystemStatus NativeFileSystem::list_names(const DirectoryHandle& dir, QStringList& names) {
    names.clear();
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wide_in(dir, QStringLiteral("*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND ? SystemStatus() : error_from(code);
    }
    do {
        names << QString::fromWCharArray(found.cFileName);
    } while (FindNextFileW(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES)
        return error_from(code);
    return std::nullopt;
}

namespace {

// The process token's information of `kind` (TOKEN_USER, TOKEN_OWNER).
std::unique_ptr<char[]> token_information(TOKEN_INFORMATION_CLASS kind) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    auto buffer = std::make_unique<char[]>(size ? size : 1);
    const bool got = size != 0 && GetTokenInformation(token, kind, buffer.get(), size, &size);
    CloseHandle(token);
    return got ? std::move(buffer) : nullptr;
}

} // namespace

SystemStatus NativeFileSystem::is_own_entry(const DirectoryHandle& dir, const QString& name,
                                            bool& own) {
    const HANDLE opened =
        CreateFileW(wide_in(dir, name).c_str(), READ_CONTROL, share_all, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return last_error();
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD code = GetSecurityInfo(opened, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                       nullptr, nullptr, nullptr, &descriptor);
    CloseHandle(opened);
    if (code != ERROR_SUCCESS)
        return error_from(code);
    // Files an administrator makes may belong to the token's default owner
    // (the Administrators group) rather than to the user.
    const auto user = token_information(TokenUser);
    const auto default_owner = token_information(TokenOwner);
    own = (user && EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid)) ||
          (default_owner &&
           EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(default_owner.get())->Owner));
    LocalFree(descriptor);
    return std::nullopt;
}

SystemStatus NativeFileSystem::open_for_reading(const DirectoryHandle& dir, const QString& name,
                                                NativeHandle& file) {
    return open_regular(dir, name, GENERIC_READ, OPEN_EXISTING, file);
}

SystemStatus NativeFileSystem::create_new(const DirectoryHandle& dir, const QString& name,
                                          NativeHandle& file) {
    // CREATE_NEW fails when the name exists in any form, a link included.
    const HANDLE created =
        CreateFileW(wide_in(dir, name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return last_error();
    file = native(created);
    return std::nullopt;
}

SystemStatus NativeFileSystem::file_size(NativeHandle file, qint64& size) {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(win(file), &value))
        return last_error();
    size = value.QuadPart;
    return std::nullopt;
}

SystemStatus NativeFileSystem::read(NativeHandle file, char* buffer, qint64 max, qint64& got) {
    DWORD n = 0;
    if (!ReadFile(win(file), buffer, DWORD(qMin<qint64>(max, 1 << 30)), &n, nullptr))
        return last_error();
    got = n;
    return std::nullopt;
}

SystemStatus NativeFileSystem::write(NativeHandle file, const char* data, qint64 size) {
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(win(file), data, DWORD(qMin<qint64>(size, 1 << 30)), &n, nullptr))
            return last_error();
        if (n == 0)
            return error_from(ERROR_WRITE_FAULT);
        data += n;
        size -= n;
    }
    return std::nullopt;
}

SystemStatus NativeFileSystem::keep_owner_and_mode(NativeHandle, NativeHandle) {
    // The new file inherits the directory's access list, as the old one did
    // when it was made; Windows has no owner or mode bits to carry over.
    return std::nullopt;
}

void NativeFileSystem::start_writeback(NativeHandle) {
    // Windows has no call that starts writing back without waiting; the
    // final FlushFileBuffers does it all.
}

SystemStatus NativeFileSystem::sync(NativeHandle file) {
    if (!FlushFileBuffers(win(file)))
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::close(NativeHandle file) {
    if (!CloseHandle(win(file)))
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::rename(const DirectoryHandle& dir, const QString& from,
                                      const QString& to) {
    // Write-through: the call returns only when the rename is on disk, which
    // is what syncing the directory does elsewhere.
    if (!MoveFileExW(wide_in(dir, from).c_str(), wide_in(dir, to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::sync_directory(const DirectoryHandle&) {
    // Nothing left to do: the rename was written through.
    return std::nullopt;
}

SystemStatus NativeFileSystem::remove(const DirectoryHandle& dir, const QString& name) {
    if (!DeleteFileW(wide_in(dir, name).c_str()))
        return last_error();
    return std::nullopt;
}

SystemStatus NativeFileSystem::open_lock_file(const DirectoryHandle& dir, const QString& name,
                                              const QString&, NativeHandle& file) {
    EntryKind kind = EntryKind::missing;
    if (auto error = entry_kind(dir, name, kind))
        return error;
    if (kind == EntryKind::other)
        return refused(false);
    // For writing: whoever may only read the folder cannot hold the lock.
    // The file's access list is the folder's, as the stored files' is.
    return open_regular(dir, name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, file);
}

SystemStatus NativeFileSystem::try_lock(NativeHandle file, bool& locked) {
    OVERLAPPED whole_file{};
    if (LockFileEx(win(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole_file)) {
        locked = true;
        return std::nullopt;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
        locked = false;
        return std::nullopt;
    }
    return error_from(code);
}

QString NativeFileSystem::owner_name(const DirectoryHandle& dir, const QString& name) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring path = wide_in(dir, name);
    if (GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    wchar_t account[256];
    wchar_t domain[256];
    DWORD account_size = 256;
    DWORD domain_size = 256;
    SID_NAME_USE use{};
    QString text;
    if (LookupAccountSidW(nullptr, owner, account, &account_size, domain, &domain_size, &use))
        text = domain_size > 0 ? QString::fromWCharArray(domain) + QLatin1Char('\\') +
                                     QString::fromWCharArray(account)
                               : QString::fromWCharArray(account);
    LocalFree(descriptor);
    return text;
}

namespace {

// FILETIME counts 100 ns steps since 1601.
constexpr qint64 filetime_to_unix_100ns = 116444736000000000LL;

FileIdentity identity_of(const BY_HANDLE_FILE_INFORMATION& info) {
    const qint64 written =
        (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return {quint64(info.dwVolumeSerialNumber),
            (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
            (written - filetime_to_unix_100ns) * 100};
}

} // namespace

SystemStatus NativeFileSystem::identity(NativeHandle file, FileIdentity& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(win(file), &info))
        return last_error();
    id = identity_of(info);
    return std::nullopt;
}

SystemStatus NativeFileSystem::entry_identity(const DirectoryHandle& dir, const QString& name,
                                              FileIdentity& id) {
    const HANDLE opened = CreateFileW(
        wide_in(dir, name).c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return last_error();
    BY_HANDLE_FILE_INFORMATION info{};
    const bool got = GetFileInformationByHandle(opened, &info);
    const DWORD code = GetLastError();
    CloseHandle(opened);
    if (!got)
        return error_from(code);
    id = identity_of(info);
    return std::nullopt;
}

SystemStatus NativeFileSystem::touch(NativeHandle file) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    if (!SetFileTime(win(file), nullptr, nullptr, &now))
        return last_error();
    return std::nullopt;
}

QString NativeFileSystem::host_name() {
    return QSysInfo::machineHostName();
}

qint64 NativeFileSystem::process_id() {
    return qint64(GetCurrentProcessId());
}

bool NativeFileSystem::process_exists(qint64 pid) {
    if (pid <= 0 || pid > qint64(MAXDWORD))
        return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED; // another user's
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace varnelo
