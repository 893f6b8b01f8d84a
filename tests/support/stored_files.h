// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "storage/record_file.h"
#include "storage/settings_file.h"

#include <QString>

// The program's two stored files, for tests that treat both alike.
enum class Stored { settings, record };

inline QString stored_path(const QString& dir, Stored which) {
    return which == Stored::settings ? varnelo::settings_path(dir) : varnelo::record_path(dir);
}
