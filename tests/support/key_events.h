// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Keys as the window system delivers them to a window: each event with its
// time stamp, and a key held down with the repeats X11 makes of it.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

// A key event as the window system delivers it to a window, with its time
// stamp; X11 gives Enter scan code 36. Enter, Space and Esc carry the text
// they type; keypad Enter comes with the keypad modifier.
inline void send_key(QWindow* window, QEvent::Type type, int key, quint64 time,
                     bool repeat = false) {
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    else if (key == Qt::Key_Escape)
        text = QStringLiteral("\x1b");
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent event(type, key, modifiers, 36, 0, 0, text, repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(window, &event);
}

// `key` held down on `window` as X11 delivers it: the press at `time` (left
// out when the key went down before the window had the keyboard), then
// `repeats` release and press pairs 40 ms apart, each pair with one time
// stamp, the first three not marked as repeats. The key is still down
// afterwards; gives the time stamp of the last pair, for the release.
inline quint64 hold_key(QWindow* window, int key, quint64 time, int repeats,
                        bool pressed_here = true) {
    if (pressed_here)
        send_key(window, QEvent::KeyPress, key, time);
    for (int i = 0; i < repeats; ++i) {
        time += 40;
        send_key(window, QEvent::KeyRelease, key, time, i > 2);
        send_key(window, QEvent::KeyPress, key, time, i > 2);
    }
    return time;
}
