// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/input_box.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace varnelo {

namespace {

// QLineEdit's own space between its contents' edge and the text.
constexpr int line_edit_margin = 2;

const QString elision_mark = QStringLiteral("…");

} // namespace

bool focus_leaves_for_good(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

InputBox::InputBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setCursorPosition(0);
    // Typing changes the text only in a focused box; any other change is the
    // program's (or an assistive tool's) and shows the start.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            setCursorPosition(0);
        update_tool_tip();
    });
    update_tool_tip();
}

QRect InputBox::text_rect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    return contents.adjusted(line_edit_margin, 0, -line_edit_margin, 0);
}

bool InputBox::text_fits() const {
    const int caret = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const qreal width = QFontMetricsF(font()).horizontalAdvance(displayText());
    return int(std::ceil(width)) + 1 + caret <= text_rect().width();
}

bool InputBox::shows_cut_mark() const {
    return !hasFocus() && cursorPosition() == 0 && !text_fits();
}

void InputBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (focus_leaves_for_good(event->reason()))
        setCursorPosition(0);
}

void InputBox::add_menu_action(QAction* action) {
    menu_actions_.append(action);
}

void InputBox::contextMenuEvent(QContextMenuEvent* event) {
    // As QLineEdit's own menu, with the added commands below its own.
    QMenu* menu = createStandardContextMenu();
    if (!menu_actions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(menu_actions_);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void InputBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!shows_cut_mark())
        return;
    // The start is in view and the text runs past the right edge: the last
    // characters there fade into the box's background, and an elision mark
    // stands at the edge.
    const QRect line = text_rect();
    const QFontMetrics metrics(font());
    const int mark_width = metrics.horizontalAdvance(elision_mark);
    const int fade_width = qMin(2 * mark_width, line.width() / 4);
    const int mark_left = line.right() + 1 - mark_width;
    const QColor base =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    QColor clear = base;
    clear.setAlpha(0);

    QPainter painter(this);
    painter.setClipRect(line);
    QLinearGradient fade(mark_left - fade_width, 0, mark_left, 0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, base);
    painter.fillRect(QRect(mark_left - fade_width, line.top(), fade_width, line.height()), fade);
    painter.fillRect(QRect(mark_left, line.top(), mark_width, line.height()), base);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    painter.drawText(QRect(mark_left, line.top(), mark_width, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter, elision_mark);
}

void InputBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    update_tool_tip();
}

void InputBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        update_tool_tip();
}

void InputBox::update_tool_tip() {
    // The whole value, where the box cannot show it.
    const QString tip = text_fits() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
}

} // namespace varnelo
