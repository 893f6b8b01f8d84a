// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/library_paths.h"

#include "platform/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <memory>

namespace varnelo {

namespace {

const char plugin_path_variable[] = "QT_PLUGIN_PATH";

// The folders the user named, as Qt itself reads the variable.
QStringList users_plugin_paths() {
    QStringList paths;
    const QStringList named =
        qEnvironmentVariable(plugin_path_variable).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& path : named) {
        const QString canonical = QDir(path).canonicalPath();
        if (!canonical.isEmpty() && !paths.contains(canonical))
            paths << canonical;
    }
    return paths;
}

QString installed_plugins() {
    const QString path = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return QFileInfo::exists(path) ? QDir(path).canonicalPath() : path;
}

} // namespace

RestrictedLibraryPaths::RestrictedLibraryPaths(int argc, char** argv) {
    environment_set_ = qEnvironmentVariableIsSet(plugin_path_variable);
    environment_ = qgetenv(plugin_path_variable);
    paths_ = users_plugin_paths();
    const QString installed = installed_plugins();
    if (!paths_.contains(installed))
        paths_ << installed;

    argc_ = argc;
    argv_.assign(argv, argv + argc);
    argv_.push_back(nullptr);
    // The program as Qt is to find it, not as it was started.
    program_name_ = program_name_for_qt(argc > 0 ? argv[0] : nullptr);
    if (argc_ > 0 && !program_name_.isEmpty())
        argv_[0] = program_name_.data();
    // Known before the application object: "." (the program's folder, or
    // the root) and the installed plugins; kept: `paths_`. No variable names
    // a folder meanwhile, and the working directory stays the detour's
    // until the application object is built.
    detour_ = std::make_unique<WorkingDirectoryDetour>();
    detour_->enter_program_folder();
    qputenv(plugin_path_variable, QByteArrayLiteral("."));
    QCoreApplication::setLibraryPaths(paths_);
    qunsetenv(plugin_path_variable);
}

void RestrictedLibraryPaths::application_built() {
    detour_.reset();
    // Programs started later (the record viewer) see the environment as it was.
    if (environment_set_)
        qputenv(plugin_path_variable, environment_);
    QCoreApplication::setLibraryPaths(paths_);
}

} // namespace varnelo
