// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QScrollArea>
#include <QSize>

namespace varnelo {

// The program's top-level window around the form. Where the screen has room,
// the window is exactly the form at its designed size. On a smaller screen,
// or at a scale that makes the form taller than the screen, the window takes
// the screen's available area and the form scrolls inside it; the control
// that takes the keyboard focus is scrolled into view. The form is never
// cropped and never laid out anew. When the form changes its size (a
// verdict strip shown or taken away), the window follows it as it would at
// its first showing.
class ScrollableWindow final : public QScrollArea {
    Q_OBJECT
  public:
    // Shows `form`, which stays the caller's.
    explicit ScrollableWindow(QWidget& form);
    ~ScrollableWindow() override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fit_to_screen(const QMargins& frame);
    // The frame the window system told, or a usual one until it does.
    QMargins frame_or_usual() const;
    void show_focused(QWidget* focused);

    QWidget& form_;
    bool fitted_to_frame_ = false;
};

// The client size of a window that shows `content` in `room` (the screen's
// available area less the window frame): the content's own size when it
// fits, else no larger than the room, with space for a scroll bar of
// thickness `scroll_bar` along each side that scrolls, so that a vertical
// bar does not bring a horizontal one too.
QSize scrolling_window_size(QSize content, QSize room, int scroll_bar);

} // namespace varnelo
