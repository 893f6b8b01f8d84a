// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/key_state.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace varnelo {

std::optional<bool> key_physically_down(NativeKey key) {
    const quint32 native_scan_code = key.scan_code;
    // X repeats a held key as release and press pairs; only the server's key
    // map tells a repeat's release from the real one.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || native_scan_code == 0 || native_scan_code > 255)
        return std::nullopt;
    // The offscreen platform offers the interface with no server behind it.
    xcb_connection_t* connection = x11->connection();
    if (!connection)
        return std::nullopt;
    xcb_query_keymap_reply_t* keymap =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keymap)
        return std::nullopt;
    const bool down = (keymap->keys[native_scan_code / 8] >> (native_scan_code % 8)) & 1;
    std::free(keymap);
    return down;
}

bool repeats_always_marked() {
    return false;
}

} // namespace varnelo
