#pragma once

#include <QTest>

#ifdef Q_OS_WIN
// Windows has no per-process file size limit (nor fork): the full-disk tests
// that rely on one are skipped there, saying so.
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                             \
    QSKIP("needs setrlimit(RLIMIT_FSIZE) and fork(), which Windows lacks; the same "               \
          "checked writes run there, only the full disk cannot be simulated")

#include <functional>
#include <optional>

// Never reached: every caller skips first.
inline std::optional<bool> saved_under_file_size_limit(long long, const std::function<bool()>&) {
    return std::nullopt;
}
#else
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `save` in a child process whose files may not grow beyond `limit`
// bytes, as on a full disk; tests run as root, so permission bits would not
// stop a write. Returns what `save` returned (true: it reported success), or
// nullopt when the child died.
inline std::optional<bool> saved_under_file_size_limit(rlim_t limit,
                                                       const std::function<bool()>& save) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // make the write fail with EFBIG instead
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
            _exit(3);
        _exit(save() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

#endif
