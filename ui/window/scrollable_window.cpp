// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/window/scrollable_window.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace varnelo {

QSize scrolling_window_size(QSize content, QSize room, int scroll_bar) {
    bool vertical = content.height() > room.height();
    const bool horizontal = content.width() + (vertical ? scroll_bar : 0) > room.width();
    if (horizontal)
        vertical = vertical || content.height() + scroll_bar > room.height();
    const QSize wanted(content.width() + (vertical ? scroll_bar : 0),
                       content.height() + (horizontal ? scroll_bar : 0));
    return wanted.boundedTo(room);
}

ScrollableWindow::ScrollableWindow(QWidget& form) : form_(form) {
    setFrameShape(QFrame::NoFrame);
    // The window itself is no stop on the form's Tab order.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setWidget(&form_);
    setWindowTitle(form_.windowTitle());
    connect(&form_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { show_focused(now); });
    resize(form_.size());
    form_.installEventFilter(this);
}

ScrollableWindow::~ScrollableWindow() {
    takeWidget();
}

bool ScrollableWindow::event(QEvent* event) {
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: {
        // The window manager tells the size of its frame only once the window
        // is on the screen: until then a usual frame is assumed, afterwards
        // the window is fitted once more to the frame it really has.
        if (fitted_to_frame_ || !windowHandle())
            break;
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull()) {
            fitted_to_frame_ = true;
            fit_to_screen(frame);
        } else if (event->type() == QEvent::Show) {
            fit_to_screen(frame_or_usual());
        }
        break;
    }
    default:
        break;
    }
    return handled;
}

bool ScrollableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::Resize) {
        if (isVisible())
            fit_to_screen(frame_or_usual());
        else
            resize(form_.size());
    }
    return QScrollArea::eventFilter(watched, event);
}

QMargins ScrollableWindow::frame_or_usual() const {
    if (windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QMargins(4, title + 4, 4, 4);
}

void ScrollableWindow::fit_to_screen(const QMargins& frame) {
    const QRect available = screen()->availableGeometry();
    const QSize room = available.marginsRemoved(frame).size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize size = scrolling_window_size(form_.size(), room, bar);
    if (size != this->size())
        resize(size);
    // Where the window system put a window that now fits, it stays; one
    // that reaches over an edge of the available area is moved inside.
    QRect placed(frameGeometry().topLeft(), size.grownBy(frame));
    if (!available.contains(placed)) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        move(placed.topLeft());
    }
}

void ScrollableWindow::show_focused(QWidget* focused) {
    if (!focused || !form_.isAncestorOf(focused))
        return;
    // The whole control with a little room around it, where the view has
    // room for it; else the part where the caret is.
    const QRect area(focused->mapTo(&form_, QPoint(0, 0)), focused->size());
    const QSize spare = viewport()->size() - area.size();
    if (spare.width() < 0 || spare.height() < 0) {
        ensureWidgetVisible(focused);
        return;
    }
    constexpr int room_around = 8;
    ensureVisible(area.center().x(), area.center().y(),
                  area.width() / 2 + std::min(room_around, spare.width() / 2),
                  area.height() / 2 + std::min(room_around, spare.height() / 2));
}

} // namespace varnelo
