// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/program_location.h"

#include <QDir>
#include <string>
#include <windows.h>

namespace varnelo {

namespace {

QString program_file() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return QDir::fromNativeSeparators(QString::fromStdWString(path));
}

} // namespace

QByteArray program_file_native() {
    return program_file().toUtf8();
}

QByteArray program_name_for_qt(const char*) {
    // Qt asks GetModuleFileNameW, as program_file() does.
    return {};
}

QString executable_directory() {
    const QString program = program_file();
    const qsizetype slash = program.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // A drive root keeps its separator: "C:/".
    return slash == 2 && program.at(1) == u':' ? program.left(3) : program.left(slash);
}

bool is_system_directory(const QString&) {
    // Under Program Files the program cannot create files, which sends the
    // stored files to the per-user folder anyway.
    return false;
}

QString manual_reference() {
    return QStringLiteral("readme.txt");
}

WorkingDirectoryDetour::WorkingDirectoryDetour() {
    left_path_ = QDir::currentPath();
}

WorkingDirectoryDetour::~WorkingDirectoryDetour() {
    if (!left_path_.isEmpty())
        QDir::setCurrent(left_path_);
}

bool WorkingDirectoryDetour::enter_program_folder() {
    const QString folder = executable_directory();
    if (!folder.isEmpty() && QDir::setCurrent(folder))
        return true;
    QDir::setCurrent(QDir::rootPath());
    return false;
}

} // namespace varnelo
