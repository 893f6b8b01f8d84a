// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/file_size_limit.h"

bool file_size_limit_available() {
    return false;
}

// Never reached: every caller skips first.
std::optional<bool> saved_under_file_size_limit(qint64, const std::function<bool()>&) {
    return std::nullopt;
}
