// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFocusFrame>

namespace varnelo {

// Width of the focus mark, in device-independent pixels: seen from a step away.
inline constexpr int focus_mark_width = 2;

// A frame in the desktop theme's highlight colour over the edge of a control
// while it has the keyboard focus. The style's own focus line is one pixel
// wide and, on the fixed light backgrounds, easy to miss. Drawn inside the
// control, above its children (the edit field of a list, the scroll bars of
// a text box), it moves nothing. As a focus frame it is no control of its
// own for screen readers.
class FocusMark final : public QFocusFrame {
    Q_OBJECT
  public:
    // Marks `control` whenever it has the focus. Owned by `control`.
    static void attach(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    explicit FocusMark(QWidget* control);
    void follow_focus();
};

} // namespace varnelo
