// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool file_size_limit_available() {
    return true;
}

std::optional<bool> saved_under_file_size_limit(qint64 limit, const std::function<bool()>& save) {
    const pid_t child = fork();
    if (child == 0) {
        // Ignoring SIGXFSZ matters because by default a write past the cap kills the child, which
        // would read as "the child died" rather than as a failed save.
        std::signal(SIGXFSZ, SIG_IGN); // make the write fail with EFBIG instead
        const rlimit cap{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
            _exit(3);
        // `save` reports through the exit status: 1 for success, 0 for failure, and 3 when the cap
        // could not be set. Any status above 1, a signal, or a failed fork or wait gives nullopt.
        _exit(save() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}
