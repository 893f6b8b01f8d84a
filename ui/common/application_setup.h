// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace varnelo {

// Settings of the whole application, made once before the window is built:
// the Fusion style, whose buttons show their palette colour, and the gothic
// face as the default font, so that message boxes and list popups use the
// same face as the window and no second face is loaded; Qt's own texts
// (context menus, standard buttons) in Japanese like the rest of the window,
// whatever the process locale; the window icon and the desktop entry's name,
// by which the desktop groups the window under its menu entry and icon.
void configure_application();

} // namespace varnelo
