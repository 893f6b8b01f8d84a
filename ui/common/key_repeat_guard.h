// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/key_state.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace varnelo {

// One key press is one action. Watches every key event of the application
// on its way into a window and lets a key that acts (Enter, Space, Esc) act
// once per press:
//
// - a press marked as a repeat is one; so is a press with the very time
//   stamp of that key's release (X11 repeats a held key as release and
//   press pairs), and, where the window system cannot be asked, a press of
//   a key whose release never came;
// - a release while the window system says the key is still down is a
//   repeat's release, unless the key's next press tells otherwise: keys
//   typed while the window was busy come all at once, and the operator's
//   release then finds the key already pressed again. Such a release waits
//   for the next press: one with its time stamp is a repeat's, and the
//   release is dropped; any other press is a new one, and the release goes
//   to its window first. Where the window system marks every repeat
//   (repeats_always_marked), the next press's mark alone tells;
// - a release reaches only the window that took the key's press. A press
//   that closed a message box (Enter, Esc) or went to a list's pop-up or to
//   another program leaves its release with no window: it does nothing
//   where the focus lands afterwards;
// - a press after such a release is a new press, though it comes marked
//   as a repeat: Qt on Windows marks repeats by the keys it saw go down and
//   not yet up, and one whose release it never saw stays "down" for it.
//
// Repeats of Enter, Space and Esc are swallowed, so a held key never
// presses a button, closes a message box or cancels twice, and a key that
// was already down when a window or message box appeared does nothing there
// until it is released and pressed again. Where the key types (Space in a
// text box, Enter in a multi-line text box) its repeats go through as usual.
class KeyRepeatGuard final : public QObject {
    Q_OBJECT
  public:
    // Asks whether the key is down right now; empty when the window system
    // cannot tell.
    using KeyDownQuery = std::function<std::optional<bool>(NativeKey)>;

    // `repeats_marked`: every repeat comes marked as one (Windows).
    explicit KeyRepeatGuard(KeyDownQuery key_down, bool repeats_marked = false,
                            QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct KeyState {
        // Only where the window system cannot be asked: pressed and not yet
        // seen released.
        bool down = false;
        std::optional<quint64> released_at;
        // The window that took the press now held; none once it is let go.
        QPointer<QObject> pressed_in;
        // Pressed here and let go where no window of this program heard of
        // it, as the window system said when a window got the focus.
        bool let_go_unseen = false;
        // The key as the window system named it at the press now held;
        // none once it is let go.
        std::optional<NativeKey> held;
        // A release that came while the key was down again, held back until
        // the next press tells whose it was, and the window it came to.
        std::unique_ptr<QKeyEvent> release_in_doubt;
        QPointer<QObject> release_in_doubt_to;
    };
    // A release may reach no window at all (a message box closed by the
    // press, the window behind not yet active): when a window gets the
    // focus, a key still held here that the window system says is up was
    // let go meanwhile.
    void notice_releases_unseen();
    // `press` of `state`'s key has come: a release held in doubt that it
    // does not repeat (repeats_release) was the operator's, and is delivered.
    void settle_release_in_doubt(KeyState& state, const QKeyEvent& press);
    // Whether `press` is the repeat that follows a release at `released_at`.
    bool repeats_release(std::optional<quint64> released_at, const QKeyEvent& press) const;
    bool on_release(QObject* watched, const QKeyEvent* key, KeyState& state,
                    std::optional<bool> down_now);
    KeyDownQuery key_down_;
    bool repeats_marked_ = false;
    bool delivering_late_ = false;
    std::map<int, KeyState> keys_;
};

// Installs one guard on the application, asking the window system.
void guard_against_key_repeat();

} // namespace varnelo
