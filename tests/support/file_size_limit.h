// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QTest>
#include <functional>
#include <optional>

// Whether this system can cap the size of a process's files, which is how
// the tests make a disk full: POSIX's setrlimit(RLIMIT_FSIZE) in a child made
// with fork(). Windows has neither.
bool file_size_limit_available();

// Runs `save` in a child process whose files may not grow beyond `limit`
// bytes, as on a full disk; tests run as root, so permission bits would not
// stop a write. Returns what `save` returned (true: it reported success), or
// nullopt when the child died or no child can be limited here.
std::optional<bool> saved_under_file_size_limit(qint64 limit, const std::function<bool()>& save);

// The full-disk tests skip themselves where the limit is missing, saying so.
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                             \
    do {                                                                                           \
        if (!file_size_limit_available())                                                          \
            QSKIP("needs setrlimit(RLIMIT_FSIZE) and fork(), which Windows lacks; the same "       \
                  "checked writes run there, only the full disk cannot be simulated");             \
    } while (false)
