// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/screen_fitting_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

namespace varnelo {

namespace {

// The window manager's frame, once it has drawn one; until then the style's
// title bar and borders stand in for it.
QSize frame_allowance(const QWidget& box) {
    const QMargins known = box.windowHandle() ? box.windowHandle()->frameMargins() : QMargins();
    const int border = box.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &box);
    const int title = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QSize(qMax(known.left() + known.right(), 2 * border),
                 qMax(known.top() + known.bottom(), title + 2 * border));
}

QLabel* message_label(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// Moves the message text of `box` into a scroll area in the same place of
// the box's grid. Returns the scroll area, or nothing when the box is not
// laid out as Qt lays out its message boxes.
QScrollArea* put_text_into_scroll_area(QMessageBox& box) {
    QLabel* label = message_label(box);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid && label ? grid->indexOf(label) : -1;
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the buttons keep the keyboard
    scroll->setWidget(label);
    grid->addWidget(scroll, row, column, rows, columns);
    return scroll;
}

} // namespace

bool ScreenFittingBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    if (fitting_ || !isVisible())
        return handled;
    if (event->type() == QEvent::Show)
        fit_to_screen();
    else if (scroll_ && size() != fitted_)
        apply_fitted_size(); // Qt sized the box for its text once more
    else if (scroll_ && event->type() == QEvent::WindowActivate)
        place_on_screen(); // the window manager's frame is known by now
    return handled;
}

void ScreenFittingBox::fit_to_screen() {
    if (scroll_)
        return apply_fitted_size();
    const QRect room = screen()->availableGeometry();
    const QSize most = room.size() - frame_allowance(*this);
    const QSize wanted = size();
    QLabel* label = message_label(*this);
    if (!label || (wanted.width() <= most.width() && wanted.height() <= most.height()))
        return;
    const QSize text = label->size();
    scroll_ = put_text_into_scroll_area(*this);
    if (!scroll_)
        return;
    // A text that scrolls is given up to twice the width Qt chose, where the
    // screen has it, so that less of it is hidden; it scrolls in what height
    // the buttons and the icon leave.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    fitted_ = QSize(qMin(qMax(wanted.width() + bar, 2 * wanted.width()), most.width()),
                    qMin(wanted.height(), most.height()));
    text_ = QSize(qMax(0, text.width() + fitted_.width() - wanted.width()),
                  qMax(0, text.height() + fitted_.height() - wanted.height()));
    apply_fitted_size();
}

void ScreenFittingBox::apply_fitted_size() {
    const QScopedValueRollback<bool> busy(fitting_, true);
    message_label(*this)->setWordWrap(true);
    scroll_->setFixedSize(text_);
    setFixedSize(fitted_);
    place_on_screen();
}

void ScreenFittingBox::place_on_screen() {
    // On the screen as a whole, title bar included.
    const QScopedValueRollback<bool> busy(fitting_, true);
    const QRect room = screen()->availableGeometry();
    QRect placed(frameGeometry().topLeft(), fitted_ + frame_allowance(*this));
    placed.moveBottom(qMin(placed.bottom(), room.bottom()));
    placed.moveRight(qMin(placed.right(), room.right()));
    placed.moveTop(qMax(placed.top(), room.top()));
    placed.moveLeft(qMax(placed.left(), room.left()));
    move(placed.topLeft());
}

} // namespace varnelo
