// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

namespace varnelo {

// One key press is one action. Watches every key event of the application
// on its way into a window and keeps a held key from acting again:
//
// - a press marked as a repeat is one; so is a press with the very time
//   stamp of that key's release (X11 repeats a held key as release and
//   press pairs), and, where the window system cannot be asked, a press of
//   a key whose release never came;
// - a release while the window system says the key is still down is a
//   repeat's release, not the operator letting go.
//
// Repeats of Enter, Space and Esc are swallowed, so a held key never
// presses a button, closes a message box or cancels twice, and a key that
// was already down when a window or message box appeared does nothing there
// until it is released and pressed again. Elsewhere (typing into a box)
// repeats go through as usual.
class KeyRepeatGuard final : public QObject {
    Q_OBJECT
  public:
    // Asks whether the key with this native scan code is down right now;
    // empty when the window system cannot tell.
    using KeyDownQuery = std::function<std::optional<bool>(quint32)>;

    explicit KeyRepeatGuard(KeyDownQuery key_down, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct KeyState {
        bool down = false;
        std::optional<quint64> released_at;
    };
    KeyDownQuery key_down_;
    QHash<int, KeyState> keys_;
};

// Installs one guard on the application, asking the window system.
void guard_against_key_repeat();

} // namespace varnelo
