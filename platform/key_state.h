// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>
#include <optional>

namespace varnelo {

// A key as the window system names it: what Qt passes on as a key event's
// native scan code and native virtual key.
struct NativeKey {
    quint32 scan_code = 0;
    quint32 virtual_key = 0;
};

// Whether `key` is down on the keyboard right now, asked of the window
// system: X11 answers from the server's key map (by scan code), Windows from
// GetAsyncKeyState (by virtual key). Empty where the window system cannot
// tell (Wayland, offscreen, an unknown key).
std::optional<bool> key_physically_down(NativeKey key);

// Whether every repeat of a held key comes marked as one. Windows marks
// them by the key's previous state, so an unmarked press is a new one,
// whatever its time stamp (keys typed while the program was busy may all
// carry the moment it read them). X11 repeats a held key as a release and a
// press with one time stamp, which Qt marks only when it finds both queued.
bool repeats_always_marked();

} // namespace varnelo
