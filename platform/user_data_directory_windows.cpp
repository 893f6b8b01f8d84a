// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/user_data_directory.h"

#include <QStandardPaths>

namespace varnelo {

QString user_data_directory() {
    // %APPDATA%\varnelo, from the system's known folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace varnelo
