// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/process_launcher.h"

#include <QProcess>

namespace varnelo {

void detach_from_terminal(QProcess&) {
    // A window program started from Explorer has no console to leave.
}

void lead_own_process_group(QProcess&) {
    // Windows asks no program questions (Notepad is always the editor).
}

void end_process_group(QProcess& process) {
    process.kill();
}

} // namespace varnelo
