// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/program_location.h"

#include <QByteArray>
#include <QFile>
#include <unistd.h>

namespace varnelo {

QString executable_directory() {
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
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray directory = slash == 0 ? QByteArray("/") : target.left(slash);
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

} // namespace varnelo
