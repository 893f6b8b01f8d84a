/*
 * Draws a push button as a flat Windows-style bevel filled with the palette's button brush, while
 * the style still draws the label and the focus frame. A pressed or checked button bevels inward
 * and its label shifts one pixel right and down.
 */
#include "ui/flat_colour_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <qdrawutil.h>

namespace varnelo {

void FlatColourButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    const QBrush face = palette().brush(QPalette::Button);
    const bool sunken = isDown() || isChecked();
    qDrawWinButton(&painter, rect(), palette(), sunken, &face);
    if (sunken)
        option.rect.translate(1, 1);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        focus.backgroundColor = face.color();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace varnelo
