// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/process_launcher.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace varnelo {

void detach_from_terminal(QProcess& process) {
    // Its own session: a hang-up or Ctrl+C for Varnelo's terminal does not
    // close the operator's editor.
    process.setChildProcessModifier([] { ::setsid(); });
}

void lead_own_process_group(QProcess& process) {
    // Set in the child before it runs the program, so that no process it
    // starts can be outside the group.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void end_process_group(QProcess& process) {
    const qint64 leader = process.processId();
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
    // The leader itself, also should the group have been left; Qt reaps it.
    process.kill();
}

} // namespace varnelo
