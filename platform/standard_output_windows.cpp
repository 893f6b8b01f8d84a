// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/standard_output.h"

#include <QByteArray>
#include <windows.h>

namespace varnelo {

namespace {

// A window program has no console of its own: a redirected output takes
// UTF-8 bytes, a console the program was started from takes UTF-16.
bool write_stream(const QString& text, DWORD which) {
    HANDLE out = GetStdHandle(which);
    const DWORD type = out && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        // Already attached (the output before the error) is fine too.
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return false;
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool ok = WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text.utf16()),
                                      DWORD(text.size()), &written, nullptr) &&
                        written == DWORD(text.size());
        CloseHandle(out);
        return ok;
    }
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    return WriteFile(out, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}

} // namespace

bool write_standard_output(const QString& text) {
    return write_stream(text, STD_OUTPUT_HANDLE);
}

bool write_standard_error(const QString& text) {
    return write_stream(text, STD_ERROR_HANDLE);
}

} // namespace varnelo
