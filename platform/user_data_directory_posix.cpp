// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/user_data_directory.h"

#include <QDir>

namespace varnelo {

namespace {

// A relative path would name a different folder from every working
// directory, and an empty one none at all.
QString absolute_variable(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(u'/') ? QDir::cleanPath(value) : QString();
}

} // namespace

QString user_data_directory() {
    QString data_home = absolute_variable("XDG_DATA_HOME");
    if (data_home.isEmpty()) {
        const QString home = absolute_variable("HOME");
        if (home.isEmpty())
            return {};
        data_home = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir(data_home).filePath(QStringLiteral("varnelo"));
}

} // namespace varnelo
