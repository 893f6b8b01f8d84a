// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/screen_fitting_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace varnelo {

namespace {

// The window manager's frame is not known before it has drawn one: the
// style's title bar and borders stand in for it until then.
QSize frame_allowance(const QWidget& box) {
    const QSize known = box.frameGeometry().size() - box.size();
    const int border = box.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &box);
    const int title = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return known.expandedTo(QSize(2 * border, title + 2 * border));
}

// Moves the message text of `box` into a scroll area in the same place of
// the box's grid. Returns the scroll area, or nothing when the box is not
// laid out as Qt lays out its message boxes.
QScrollArea* put_text_into_scroll_area(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid && label ? grid->indexOf(label) : -1;
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("varnelo_msgbox_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // the buttons keep the keyboard
    scroll->setWidget(label);
    grid->addWidget(scroll, row, column, rows, columns);
    return scroll;
}

} // namespace

void ScreenFittingBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event); // Qt sizes the box for its text here
    fit_to_screen();
}

void ScreenFittingBox::fit_to_screen() {
    const QRect room = screen()->availableGeometry();
    const QSize frame = frame_allowance(*this);
    const QSize most = room.size() - frame;
    const QSize wanted = size();
    if (wanted.width() <= most.width() && wanted.height() <= most.height())
        return;
    auto* scroll = findChild<QScrollArea*>(QStringLiteral("varnelo_msgbox_scroll"));
    const QSize text = scroll ? scroll->widget()->size()
                              : findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->size();
    if (!scroll)
        scroll = put_text_into_scroll_area(*this);
    if (!scroll)
        return;
    // The text keeps the width Qt gave it, with a scroll bar beside, where
    // the screen has room for both; it scrolls in what height the buttons
    // and the icon leave.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const QSize fitted(qMin(wanted.width() + bar, most.width()),
                       qMin(wanted.height(), most.height()));
    scroll->setMinimumSize(qMax(0, text.width() + fitted.width() - wanted.width()),
                           qMax(0, text.height() + fitted.height() - wanted.height()));
    scroll->setMaximumHeight(scroll->minimumHeight());
    setFixedSize(fitted);
    // Placed on the screen as a whole, title bar included.
    QRect placed(pos(), fitted + frame);
    placed.moveBottom(qMin(placed.bottom(), room.bottom()));
    placed.moveRight(qMin(placed.right(), room.right()));
    placed.moveTop(qMax(placed.top(), room.top()));
    placed.moveLeft(qMax(placed.left(), room.left()));
    move(placed.topLeft());
}

} // namespace varnelo
