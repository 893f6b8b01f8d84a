// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/library_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace varnelo {

void restrict_library_paths(const QString& executable_dir) {
    // Building the application object appends the program's directory to the
    // paths, then takes back what setLibraryPaths() removed from the paths
    // known before. So the program's directory is made one of those, through
    // the environment, and removed with them.
    const QByteArray environment = qgetenv("QT_PLUGIN_PATH");
    QByteArray known = QFile::encodeName(QDir(executable_dir).canonicalPath());
    if (!environment.isEmpty())
        known += QDir::listSeparator().toLatin1() + environment;
    qputenv("QT_PLUGIN_PATH", known);
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    if (environment.isEmpty())
        qunsetenv("QT_PLUGIN_PATH");
    else
        qputenv("QT_PLUGIN_PATH", environment);
}

} // namespace varnelo
