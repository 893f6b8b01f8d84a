// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/key_state.h"

#include <windows.h>

namespace varnelo {

std::optional<bool> key_physically_down(NativeKey key) {
    // The system's own key state, not one remembered from the key messages
    // this program saw: a release that went to another window (or to none)
    // cannot leave a key "down" here.
    if (key.virtual_key == 0 || key.virtual_key > 0xFE)
        return std::nullopt;
    return (GetAsyncKeyState(int(key.virtual_key)) & 0x8000) != 0;
}

bool repeats_always_marked() {
    return true;
}

} // namespace varnelo
