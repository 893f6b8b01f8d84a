// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/other_user.h"

// Files on Windows belong to no POSIX user; their access lists are not
// enforced under Wine, where these tests run.
bool give_to_another_user(const QString&) {
    return false;
}
