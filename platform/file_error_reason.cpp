// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_error_reason.h"

#include <cerrno>

namespace varnelo {

namespace {

// The Windows error codes below, by value: the table is built and tested on
// every platform, not only where <windows.h> exists.
namespace windows {
constexpr std::uint32_t invalid_function = 1;          // ERROR_INVALID_FUNCTION
constexpr std::uint32_t file_not_found = 2;            // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t path_not_found = 3;            // ERROR_PATH_NOT_FOUND
constexpr std::uint32_t access_denied = 5;             // ERROR_ACCESS_DENIED
constexpr std::uint32_t invalid_drive = 15;            // ERROR_INVALID_DRIVE
constexpr std::uint32_t write_protect = 19;            // ERROR_WRITE_PROTECT
constexpr std::uint32_t not_ready = 21;                // ERROR_NOT_READY
constexpr std::uint32_t sharing_violation = 32;        // ERROR_SHARING_VIOLATION
constexpr std::uint32_t handle_disk_full = 39;         // ERROR_HANDLE_DISK_FULL
constexpr std::uint32_t not_supported = 50;            // ERROR_NOT_SUPPORTED
constexpr std::uint32_t bad_netpath = 53;              // ERROR_BAD_NETPATH
constexpr std::uint32_t unexpected_network_error = 59; // ERROR_UNEXP_NET_ERR
constexpr std::uint32_t netname_deleted = 64;          // ERROR_NETNAME_DELETED
constexpr std::uint32_t bad_net_name = 67;             // ERROR_BAD_NET_NAME
constexpr std::uint32_t file_exists = 80;              // ERROR_FILE_EXISTS
constexpr std::uint32_t disk_full = 112;               // ERROR_DISK_FULL
constexpr std::uint32_t already_exists = 183;          // ERROR_ALREADY_EXISTS
constexpr std::uint32_t directory = 267;               // ERROR_DIRECTORY
constexpr std::uint32_t disk_quota_exceeded = 1295;    // ERROR_DISK_QUOTA_EXCEEDED
constexpr std::uint32_t cant_access_file = 1920;       // ERROR_CANT_ACCESS_FILE
constexpr std::uint32_t cant_resolve_filename = 1921;  // ERROR_CANT_RESOLVE_FILENAME
} // namespace windows

// These texts are shared by file_error_reason and windows_error_reason, so an errno and a Windows
// code for the same failure give the operator the same words: ENOSPC and windows::disk_full both
// return no_space.
const QString no_space = QStringLiteral("ディスクの空き容量が足りません。");
const QString quota = QStringLiteral("ディスクの使用量の上限 (クォータ) に達しました。");
const QString denied = QStringLiteral("アクセスが拒否されました (このファイルまたはフォルダーに"
                                      "読み書きする権限がありません)。");
const QString read_only = QStringLiteral("読み取り専用のファイルシステムのため、書き込めません。");
const QString folder_in_place =
    QStringLiteral("同じ名前のフォルダーがあるため、ファイルとして使えません。");
const QString not_found = QStringLiteral("ファイルまたはフォルダーが見つかりません。");
const QString server_gone =
    QStringLiteral("ネットワーク上のフォルダーとの接続が切れました (サーバーが応答しません)。"
                   "接続を確かめてから、もう一度お試しください。");
const QString locks_unsupported =
    QStringLiteral("このフォルダーのファイルシステム (ネットワーク上のフォルダーなど) は"
                   "ファイルのロックに対応していません。");
const QString drive_not_ready =
    QStringLiteral("ドライブまたはネットワーク上のフォルダーの準備ができていません (ディスクが"
                   "入っていないか、接続が切れています)。");

} // namespace

// Any number not listed falls to other, EFBIG and EIO included, even though file_error_reason has
// Japanese texts for them. EPERM and EROFS share access_denied with EACCES here but keep their own
// texts there.
FileErrorKind errno_error_kind(int error_number) {
    switch (error_number) {
    case EINVAL: // what the file system reports for a refused entry
    case ELOOP:
    case EISDIR:
        return FileErrorKind::refused_entry;
    case EEXIST:
        return FileErrorKind::already_exists;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileErrorKind::disk_full;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileErrorKind::access_denied;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ETIMEDOUT:
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
        return FileErrorKind::not_ready;
    case ENOENT:
        return FileErrorKind::not_found;
    case ENOLCK:
    case ENOSYS:
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
        return FileErrorKind::unsupported;
    default:
        return FileErrorKind::other;
    }
}

// This compares only against the constants in the local windows namespace, never against errno
// values. Unlisted codes give other. For example, windows::not_ready (21) gives not_ready here.
FileErrorKind windows_error_kind(std::uint32_t code) {
    switch (code) {
    case windows::directory:
    case windows::cant_access_file:
    case windows::cant_resolve_filename:
        return FileErrorKind::refused_entry;
    case windows::file_exists:
    case windows::already_exists:
        return FileErrorKind::already_exists;
    case windows::disk_full:
    case windows::handle_disk_full:
    case windows::disk_quota_exceeded:
        return FileErrorKind::disk_full;
    case windows::access_denied:
    case windows::write_protect:
    case windows::sharing_violation:
        return FileErrorKind::access_denied;
    case windows::not_ready:
    case windows::invalid_drive:
    case windows::bad_netpath:
    case windows::netname_deleted:
    case windows::bad_net_name:
    case windows::unexpected_network_error:
        return FileErrorKind::not_ready;
    case windows::invalid_function:
    case windows::not_supported:
        return FileErrorKind::unsupported;
    case windows::file_not_found:
    case windows::path_not_found:
        return FileErrorKind::not_found;
    default:
        return FileErrorKind::other;
    }
}

// The default case hands any errno without a Japanese text to qt_error_string, Qt's description of
// that system error number. EPERM gets its own text even though errno_error_kind classes it as
// access_denied.
QString file_error_reason(int error_number) {
    switch (error_number) {
    case ENOSPC:
        return no_space;
#ifdef EDQUOT
    case EDQUOT:
        return quota;
#endif
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます (ファイルサイズの上限を超えました)。");
    case EACCES:
        return denied;
    case EPERM:
        return QStringLiteral("この操作は許可されていません。");
    case EROFS:
        return read_only;
    case EISDIR:
        return folder_in_place;
    case ENOENT:
        return not_found;
    case EIO:
        return QStringLiteral("ディスクの読み書き中にエラーが起きました (入出力エラー)。");
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
    case ENXIO:
    case ENODEV:
        return drive_not_ready;
    case ENOTCONN:
    case ETIMEDOUT:
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
        return server_gone;
    case ENOLCK:
        return locks_unsupported;
    default:
        return qt_error_string(error_number);
    }
}

// The switch returns the codes with a direct text. The two network-loss codes are handled next,
// and the rest of the not_ready kind after them. Anything else, such as windows::invalid_function,
// returns system_text unchanged.
QString windows_error_reason(std::uint32_t code, const QString& system_text) {
    switch (code) {
    case windows::disk_full:
    case windows::handle_disk_full:
        return no_space;
    case windows::disk_quota_exceeded:
        return quota;
    case windows::access_denied:
        return denied;
    case windows::sharing_violation:
        return QStringLiteral("ほかのプログラムがこのファイルを使用中です。");
    case windows::write_protect:
        return read_only;
    case windows::file_not_found:
    case windows::path_not_found:
        return not_found;
    default:
        break;
    }
    // This check must come before the not_ready test. Both of these codes are also of the
    // not_ready kind, and would otherwise get drive_not_ready instead of server_gone.
    if (code == windows::netname_deleted || code == windows::unexpected_network_error)
        return server_gone;
    // This goes through windows_error_kind, so not_ready, invalid_drive, bad_netpath and
    // bad_net_name get drive_not_ready. A code added to that case there gets this text too.
    if (windows_error_kind(code) == FileErrorKind::not_ready)
        return drive_not_ready;
    return system_text;
}

} // namespace varnelo
