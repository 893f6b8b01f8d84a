// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFile>

// Tells that a marker plugin was loaded: appends `what` and a newline to the
// file VARNELO_PLUGIN_MARKER names.
inline void leave_marker(const char* what) {
    QFile marker(QFile::decodeName(qgetenv("VARNELO_PLUGIN_MARKER")));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Append))
        marker.write(QByteArray(what) + '\n');
}
