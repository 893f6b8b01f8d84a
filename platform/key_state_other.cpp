// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/key_state.h"

namespace varnelo {

std::optional<bool> key_physically_down(NativeKey) {
    return std::nullopt;
}

bool repeats_always_marked() {
    return false;
}

} // namespace varnelo
