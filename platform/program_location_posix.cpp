// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/program_location.h"

#include <QByteArray>
#include <QFile>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/auxv.h>
#endif

namespace varnelo {

namespace {

QByteArray from_proc() {
    QByteArray target(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", target.data(), size_t(target.size()));
        if (n < 0)
            return {};
        if (n < target.size()) {
            target.truncate(n);
            break;
        }
        target.resize(target.size() * 2);
    }
    // A program file that was deleted or replaced while running.
    if (!target.startsWith('/') || target.endsWith(" (deleted)"))
        return {};
    return target;
}

// Without /proc: the name the kernel ran, when it is absolute. A relative
// one would be read against the working directory, which may have been
// anything when the program was started.
QByteArray from_exec_name() {
#ifdef Q_OS_LINUX
    const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (!name || name[0] != '/')
        return {};
    char resolved[PATH_MAX];
    if (!realpath(name, resolved))
        return {};
    return QByteArray(resolved);
#else
    return {};
#endif
}

QByteArray folder_of(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : file.left(slash);
}

} // namespace

QByteArray program_file_native() {
    const QByteArray linked = from_proc();
    return linked.isEmpty() ? from_exec_name() : linked;
}

QByteArray program_name_for_qt(const char* given) {
    const QByteArray file = program_file_native();
    if (!file.isEmpty())
        return file;
    QByteArray name(given ? given : "");
    name = name.mid(name.lastIndexOf('/') + 1);
    return "/" + (name.isEmpty() ? QByteArray("varnelo") : name);
}

QString executable_directory() {
    const QByteArray file = program_file_native();
    if (file.isEmpty())
        return {};
    const QByteArray directory = folder_of(file);
    // The directory is carried as text from here on; a name that does not
    // survive the trip would address another directory.
    const QString text = QFile::decodeName(directory);
    if (QFile::encodeName(text) != directory)
        return {};
    return text;
}

bool is_system_directory(const QString& dir) {
    for (const char* system : {"/usr", "/bin", "/sbin", "/lib"}) {
        const QString prefix = QString::fromLatin1(system);
        if (dir == prefix || dir.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString manual_reference() {
    return QStringLiteral("man varnelo");
}

WorkingDirectoryDetour::WorkingDirectoryDetour() {
#ifdef O_PATH
    // Also a working directory this user may enter but not list.
    left_ = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    left_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

WorkingDirectoryDetour::~WorkingDirectoryDetour() {
    if (left_ >= 0) {
        (void)fchdir(int(left_));
        ::close(int(left_));
    }
}

bool WorkingDirectoryDetour::enter_program_folder() {
    const QByteArray file = program_file_native();
    if (!file.isEmpty() && chdir(folder_of(file).constData()) == 0)
        return true;
    (void)chdir("/");
    return false;
}

} // namespace varnelo
