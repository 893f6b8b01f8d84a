// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace varnelo {

// Limits where Qt looks for plugins to the system's Qt installation. Must be
// called before the application object is built, so that nothing placed in
// the program's own directory `executable_dir` (which may be shared and
// writable by others) or named by QT_PLUGIN_PATH is ever loaded, not even the
// platform plugin that the application object loads.
void restrict_library_paths(const QString& executable_dir);

} // namespace varnelo
