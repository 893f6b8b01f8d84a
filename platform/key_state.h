// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>
#include <optional>

namespace varnelo {

// Whether the key with the system's scan code `native_scan_code` is down on
// the keyboard right now, asked of the window system. Empty where the
// window system cannot tell or need not be asked: X11 answers; on Windows
// a held key's repeats are marked as such and a release is always real.
std::optional<bool> key_physically_down(quint32 native_scan_code);

} // namespace varnelo
