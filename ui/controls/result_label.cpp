// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/result_label.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

// Text width and ascent grow in proportion to the point size; one measure at
// this size predicts every other, without building fonts of absurd sizes.
constexpr qreal reference_points = 36;
// Hinting rounds the metrics of each size a little differently; the
// prediction is corrected in steps this small.
constexpr qreal correction_step = 0.25;
constexpr qreal smallest_drawn_points = 1;

} // namespace

ResultLabel::ResultLabel(QWidget* parent) : QLabel(parent), chosen_(font()) {
    // The operator can select a result with the mouse and copy it; the label
    // still takes no Tab focus.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ResultLabel::set_chosen_point_size(qreal points) {
    chosen_.setPointSizeF(points);
    fit();
}

void ResultLabel::set_chosen_font(const QFont& font) {
    chosen_ = font;
    fit();
}

void ResultLabel::set_result(const QString& text) {
    setText(text);
    // The accessible name says what the number is ("中心X"); the number
    // itself reaches a screen reader as the description.
    setAccessibleDescription(text);
    fit();
}

void ResultLabel::add_menu_action(QAction* action) {
    menu_actions_.append(action);
}

void ResultLabel::contextMenuEvent(QContextMenuEvent* event) {
    // Qt gives a label selectable by mouse no menu of its own: without added
    // commands there is none, as before.
    if (menu_actions_.isEmpty()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    menu->addActions(menu_actions_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
    menu->popup(event->globalPos());
}

void ResultLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

bool ResultLabel::fits(const QFont& font) const {
    const QFontMetricsF metrics(font, this);
    // Numbers have no descenders: top-aligned, they are whole when their
    // ascent fits the height.
    return metrics.horizontalAdvance(text()) <= contentsRect().width() &&
           metrics.ascent() <= contentsRect().height();
}

void ResultLabel::fit() {
    const QRect room = contentsRect();
    if (room.isEmpty())
        return; // not laid out yet
    QFont reference = chosen_;
    reference.setPointSizeF(reference_points);
    const QFontMetricsF metrics(reference, this);
    qreal largest = room.height() / metrics.ascent() * reference_points;
    const qreal advance = metrics.horizontalAdvance(text());
    if (advance > 0)
        largest = std::min(largest, room.width() / advance * reference_points);

    QFont drawn = chosen_;
    if (!(chosen_.pointSizeF() <= largest) || !fits(chosen_)) {
        qreal points = std::max(std::floor(largest / correction_step) * correction_step,
                                smallest_drawn_points);
        drawn.setPointSizeF(points);
        while (points > smallest_drawn_points && !fits(drawn)) {
            points -= correction_step;
            drawn.setPointSizeF(points);
        }
    }
    if (font() != drawn)
        setFont(drawn);
}

} // namespace varnelo
