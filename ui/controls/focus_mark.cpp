// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/focus_mark.h"

#include <QEvent>
#include <QPainter>

namespace varnelo {

// The new mark is a child of `control` and is deleted with it, so the caller keeps no pointer.
void FocusMark::attach(QWidget* control) {
    new FocusMark(control);
}

FocusMark::FocusMark(QWidget* control) : QFocusFrame(control) {
    hide();
    // The mark stays hidden until the control first gets the focus. The filter sees the control's
    // events before the control does.
    control->installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::ChildAdded: // a child made later would cover the mark
            follow_focus();
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusMark::follow_focus() {
    auto* control = parentWidget();
    if (!control->hasFocus()) {
        hide();
        return;
    }
    setGeometry(control->rect());
    // The mark is raised each time, so a child added or raised since then stays below it.
    raise();
    show();
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QRect all = rect();
    const int w = focus_mark_width;
    // The top and bottom strips span the whole width, and the side strips fill only the rows
    // between them. For a 100×30 rect with w 2, the sides cover rows 2 to 27.
    painter.fillRect(QRect(all.left(), all.top(), all.width(), w), highlight);
    painter.fillRect(QRect(all.left(), all.bottom() - w + 1, all.width(), w), highlight);
    painter.fillRect(QRect(all.left(), all.top() + w, w, all.height() - 2 * w), highlight);
    painter.fillRect(QRect(all.right() - w + 1, all.top() + w, w, all.height() - 2 * w), highlight);
}

} // namespace varnelo
