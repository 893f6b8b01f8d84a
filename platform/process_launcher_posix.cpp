// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/process_launcher.h"

#include <QProcess>
#include <unistd.h>

namespace varnelo {

void detach_from_terminal(QProcess& process) {
    // Its own session: a hang-up or Ctrl+C for Varnelo's terminal does not
    // close the operator's editor.
    process.setChildProcessModifier([] { ::setsid(); });
}

} // namespace varnelo
