// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/text_editor.h"

#include <QDir>

namespace varnelo {

void find_text_editor(const QString& path, ProcessLauncher&,
                      std::function<void(const ViewerCommand&)> found) {
    // Notepad on every Windows reads code page 932 text.
    found({QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)}});
}

bool text_editor_creates_missing_files() {
    return true;
}

} // namespace varnelo
