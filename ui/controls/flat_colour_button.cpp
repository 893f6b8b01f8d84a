// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/flat_colour_button.h"

#include <QPen>
#include <QStyleOptionButton>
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

    // A dotted focus frame in the caption's colour shows on any back colour.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

} // namespace varnelo
