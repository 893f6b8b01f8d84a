// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>

class QEvent;

namespace varnelo {

// Enter, as every window and dialog of the program takes it: it acts once,
// when it is let go, and only where it was pressed. A held key's repeats do
// nothing, and a release whose press went elsewhere (to a message box that
// the press closed, or before the window was shown) is no key press here.
//
// On a push button Enter does what Space does: the button goes down with
// the key and is clicked when the key comes up. None of the program's
// buttons is a default button, so Enter presses nothing else by itself.
class EnterKey {
  public:
    enum class Step {
        other_event,   // not Enter
        on_button,     // on a push button, and dealt with
        pressed,       // pressed here, or repeated while held
        released_here, // let go where it was pressed: act now
        stray_release, // let go where it was not pressed
    };

    // For an event filter: follows `event` as it reaches `watched`.
    Step follow(QObject* watched, QEvent* event);
    // A press not yet let go is forgotten: the next release does nothing.
    void forget() { pressed_in_ = nullptr; }

  private:
    QPointer<QObject> pressed_in_;
};

} // namespace varnelo
