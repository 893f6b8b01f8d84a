// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/tolerance/tolerance_strip.h"

#include "ui/common/japanese_font.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace varnelo {

namespace {

// Light colours under dark text: a contrast of at least 11 to 1 on each.
constexpr QRgb within_colour = qRgb(176, 240, 176);
constexpr QRgb above_colour = qRgb(255, 184, 184);
constexpr QRgb below_colour = qRgb(255, 216, 144);
// Used on every verdict colour and never on the theme's neutral colours.
constexpr QRgb verdict_text_colour = qRgb(0, 0, 0);

// A selectable plain-text label with a spoken name, which starts empty.
QLabel* text_label(const QString& name, const QString& spoken, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAccessibleName(spoken);
    return label;
}

// A value shown under its name: the name for a screen reader, the value
// told as its description, the whole text as the tool tip where it is cut.
void show_value(QLabel* label, const QString& text, const QString& told) {
    label->setText(text);
    label->setAccessibleDescription(told);
    // A tool tip appears only when the spoken text differs from the shown text; otherwise any
    // earlier one is cleared.
    label->setToolTip(told == text ? QString() : told);
}

// One decimal place below 10 and none from 10 up: 3.26 gives "3.3", and 12.4 gives "12".
QString micrometres_text(double value) {
    return QString::number(value, 'f', value < 10 ? 1 : 0);
}

} // namespace

// Empty for no spread or for points spanning half the circle or more, which leaves arc_ blank.
QString short_arc_text(const std::optional<ThreePointSpread>& spread) {
    if (!spread || !spread->less_than_half)
        return {};
    return QStringLiteral("3点が半周未満: 1µm の誤差で直径が最大 %1µm 変化")
        .arg(micrometres_text(spread->diameter_shift_per_micrometre));
}

// The verdict spans rows 0 and 1 of column 0, the limits and the deviation stack in column 1, and
// the arc line runs across both columns in row 2; column 1 takes the spare width.
ToleranceStrip::ToleranceStrip(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ToleranceStrip"));
    setAccessibleName(QStringLiteral("公差判定"));
    setFrameShape(QFrame::NoFrame);
    verdict_label_ = text_label(QStringLiteral("tolerance_verdict"), QStringLiteral("判定"), this);
    verdict_label_->setAlignment(Qt::AlignCenter);
    verdict_label_->setFont(gothic_font(14, true));
    verdict_label_->setAutoFillBackground(true);
    verdict_label_->setFrameShape(QFrame::Box);
    verdict_label_->setFixedWidth(110);
    limits_ = text_label(QStringLiteral("tolerance_limits"), QStringLiteral("公差"), this);
    deviation_ =
        text_label(QStringLiteral("tolerance_deviation"), QStringLiteral("呼び寸法との差"), this);
    arc_ = text_label(QStringLiteral("tolerance_arc"), QStringLiteral("3点の広がり"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->addWidget(verdict_label_, 0, 0, 2, 1);
    grid->addWidget(limits_, 0, 1);
    grid->addWidget(deviation_, 1, 1);
    grid->addWidget(arc_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Painting here gives the empty verdict the theme's colours before any view is shown.
    paint_verdict();
}

// No verdict maps to no colour; the final return is reached only for a value outside the three
// enumerators.
std::optional<QColor> ToleranceStrip::verdict_colour(std::optional<Verdict> verdict) {
    if (!verdict)
        return std::nullopt;
    switch (*verdict) {
    case Verdict::within:
        return QColor(within_colour);
    case Verdict::above:
        return QColor(above_colour);
    case Verdict::below:
        return QColor(below_colour);
    }
    return std::nullopt;
}

void ToleranceStrip::show_view(const ToleranceView& view,
                               const std::optional<ThreePointSpread>& spread) {
    // Kept so that paint_verdict and changeEvent know whether a fixed colour applies.
    verdict_ = view.verdict ? std::optional(view.verdict->verdict) : std::nullopt;
    show_value(verdict_label_, view.verdict_text, view.verdict_text);
    const QString limits = QStringLiteral("%1: %2").arg(view.tolerance, view.limits);
    show_value(limits_, limits, limits);
    // With a verdict, the line shows the deviation and the distance; without one, it shows the
    // short hint, while the longer reason becomes the spoken text and tool tip.
    const QString deviation = view.verdict
                                  ? QStringLiteral("差 %1　%2").arg(view.deviation, view.distance)
                                  : view.no_verdict_hint;
    show_value(deviation_, deviation,
               view.verdict
                   ? QStringLiteral("呼び寸法との差 %1、%2").arg(view.deviation, view.distance)
                   : view.no_verdict_reason);
    // spread is dereferenced below only when arc is non-empty, which short_arc_text returns only
    // for a spread that has a value.
    const QString arc = short_arc_text(spread);
    show_value(arc_, arc,
               arc.isEmpty()
                   ? QString()
                   : QStringLiteral("3点が円周の半分に満たない範囲にあります (点の間の最大の角度 "
                                    "%1°)。どれか1点に 1µm の誤差があると、直径が最大 %2µm "
                                    "変わります。")
                         .arg(QString::number(spread->largest_gap_degrees, 'f', 1),
                              micrometres_text(spread->diameter_shift_per_micrometre)));
    // Repaints after every view, so the colour follows the new verdict.
    paint_verdict();
}

// Changes only the Window and WindowText roles of the label's palette; with no verdict, both come
// from the application palette's Button and WindowText colours.
void ToleranceStrip::paint_verdict() {
    QPalette palette = verdict_label_->palette();
    const std::optional<QColor> back = verdict_colour(verdict_);
    const QPalette& theme = QApplication::palette();
    palette.setColor(QPalette::Window, back ? *back : theme.color(QPalette::Button));
    palette.setColor(QPalette::WindowText,
                     back ? QColor(verdict_text_colour) : theme.color(QPalette::WindowText));
    verdict_label_->setPalette(palette);
}

// A fixed verdict colour stays as it is; only the neutral state is repainted.
void ToleranceStrip::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // A theme changed while the strip shows: the neutral verdict follows it.
    if (event->type() == QEvent::PaletteChange && !verdict_)
        paint_verdict();
}

} // namespace varnelo
