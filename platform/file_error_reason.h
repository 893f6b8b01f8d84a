// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

namespace varnelo {

// What kind of failure a system call met, as the shared code and the
// operator need to tell them apart. POSIX errno values and Windows error
// codes are different numbers (21 is EISDIR on Linux, ERROR_NOT_READY on
// Windows), so a code is only ever read through its own platform's table.
enum class FileErrorKind {
    // A link, a folder, a device or a FIFO where a stored file belongs.
    refused_entry,
    already_exists,
    disk_full,
    access_denied,
    // A drive or network share that is not there or not ready, or whose
    // server stopped answering.
    not_ready,
    // The file system does not offer the call at all (a network share
    // without locks).
    unsupported,
    // No such file or folder: gone, or, on a network client, not yet seen.
    not_found,
    other,
};

FileErrorKind errno_error_kind(int error_number);
FileErrorKind windows_error_kind(std::uint32_t code);

// Why a file could not be read or written, for the operator, from the
// system's error number (errno): Japanese for the failures an operator
// meets on a shop-floor desktop (no space, no permission, a read-only or
// missing disk, a folder in the file's place, a quota, a size limit); the
// system's own text for anything else. The message box that shows it names
// the file.
QString file_error_reason(int error_number);

// The same for a Windows error code; `system_text` is the system's own
// text for it, used for the codes without a Japanese reason here.
QString windows_error_reason(std::uint32_t code, const QString& system_text);

} // namespace varnelo
