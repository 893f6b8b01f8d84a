// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/plot/deviation_plot_drawing.h"

#include "core/fit/fit_report.h"
#include "core/numeric_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

// How far out the plot reaches, in its units (the reference circle is 1),
// so that every point and both zone circles are in the picture.
double plot_extent(const PlotScene& scene) {
    // Never less than 1.3 units, so the reference circle (radius 1) always has room around it. Any
    // point or zone vertex farther out widens the extent to 5% beyond it; a point at (1.5, 0)
    // gives 1.575.
    double extent = 1.3;
    auto widen = [&extent](const QPolygonF& points) {
        for (const QPointF& p : points)
            extent = std::max(extent, std::hypot(p.x(), p.y()) * 1.05);
    };
    widen(QPolygonF(scene.points));
    widen(scene.zone_inner);
    widen(scene.zone_outer);
    return extent;
}

// A round deviation (1, 2 or 5 times a power of ten) whose bar on the plot
// is between 40 and 100 pixels long; 0 when the plot has no scale.
double scale_step(double pixels_per_deviation) {
    // The negated comparison rejects NaN as well as zero and negative scales.
    if (!(pixels_per_deviation > 0) || !std::isfinite(pixels_per_deviation))
        return 0;
    // The bar aims at 60 pixels, and power is the decade below that deviation. At 12 pixels per
    // unit of deviation, wanted is 5 and power is 1: step 1 gives 12 px, step 2 gives 24 px, step
    // 5 gives 60 px ≥ 40, so the result is 5.
    const double wanted = 60 / pixels_per_deviation;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power * pixels_per_deviation >= 40)
            return step * power;
    }
    return 10 * power;
}

// Only kind and role are set; every other field keeps its default.
PlotShape shape(PlotShape::Kind kind, PlotRole role) {
    PlotShape made;
    made.kind = kind;
    made.role = role;
    return made;
}

// One legend line: a sample of the shape, then its text.
void add_legend_line(QList<PlotShape>& shapes, PlotRole role, QPointF baseline, double line_height,
                     const QString& text) {
    // The sample is 1.6 lines wide and drawn 0.3 of a line above the baseline, near the middle of
    // the text height. The label starts 0.4 of a line after the sample.
    const double mid = baseline.y() - line_height * 0.3;
    const double sample = line_height * 1.6;
    if (role == PlotRole::worst) {
        PlotShape ring = shape(PlotShape::Kind::circle, role);
        ring.centre = {baseline.x() + sample / 2, mid};
        ring.radius = line_height * 0.35;
        ring.width = 2;
        shapes << ring;
    } else {
        PlotShape line = shape(PlotShape::Kind::line, role);
        line.points = {QPointF(baseline.x(), mid), QPointF(baseline.x() + sample, mid)};
        // These widths match the reference circle (1.5) and the zone lines (2) on the plot, so
        // each sample looks like the line it names.
        line.width = role == PlotRole::reference ? 1.5 : 2;
        shapes << line;
    }
    PlotShape label = shape(PlotShape::Kind::text, PlotRole::text);
    label.centre = {baseline.x() + sample + line_height * 0.4, baseline.y()};
    label.text = text;
    shapes << label;
}

// What each kind of line on the plot is, under the plot.
void add_legend(QList<PlotShape>& shapes, const PlotScene& scene, const PlotCaptions& captions,
                QPointF baseline, double line) {
    // The lines added here must agree with legend_lines in lay_out_plot: two always, one more for
    // a worst point, one more for a roundness caption. A mismatch would push the legend past the
    // bottom edge or leave a gap.
    add_legend_line(shapes, PlotRole::reference, baseline, line,
                    QStringLiteral("最小二乗円 (基準円)"));
    baseline.ry() += line;
    add_legend_line(shapes, PlotRole::zone, baseline, line,
                    scene.zone_left_out
                        ? QStringLiteral("最小領域円 (中心が離れているため図には描きません)")
                        : QStringLiteral("最小領域円 (内側・外側)"));
    if (scene.worst >= 0) {
        baseline.ry() += line;
        add_legend_line(shapes, PlotRole::worst, baseline, line,
                        QStringLiteral("最大偏差: ") + captions.worst_point);
    }
    if (!captions.roundness.isEmpty()) {
        baseline.ry() += line;
        PlotShape roundness = shape(PlotShape::Kind::text, PlotRole::text);
        roundness.centre = baseline;
        roundness.text = QStringLiteral("真円度 (最小領域円): ") + captions.roundness;
        shapes << roundness;
    }
}

} // namespace

// The return after the switch covers a value outside the enum.
QColor PlotColours::of(PlotRole role) const {
    switch (role) {
    case PlotRole::axis:
        return axis;
    case PlotRole::reference:
        return reference;
    case PlotRole::zone:
        return zone;
    case PlotRole::profile:
        return profile;
    case PlotRole::worst:
        return worst;
    case PlotRole::text:
        return text;
    }
    return text;
}

// The arguments follow the member order: background, axis, reference, zone, profile, worst, text.
PlotColours light_plot_colours() {
    return {QColor(255, 255, 255), QColor(160, 160, 160), QColor(0, 0, 0), QColor(0, 100, 200),
            QColor(40, 40, 40),    QColor(200, 30, 30),   QColor(0, 0, 0)};
}

PlotColours plot_colours(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    // A light base takes the light set but keeps the palette's own background and text colours, so
    // the plot blends into the window.
    if (base.lightnessF() >= 0.5) {
        PlotColours light = light_plot_colours();
        light.background = base;
        light.text = palette.color(QPalette::Text);
        return light;
    }
    // On a dark base the lines are lighter, so they stand out against it.
    return {base,
            QColor(110, 110, 110),
            palette.color(QPalette::Text),
            QColor(110, 175, 255),
            QColor(220, 220, 220),
            QColor(255, 95, 95),
            palette.color(QPalette::Text)};
}

QList<PlotShape> lay_out_plot(const PlotScene& scene, const PlotCaptions& captions, QSizeF size,
                              const QFont& font) {
    // Every gap is a multiple of the line spacing, so the layout scales with the font.
    const QFontMetricsF metrics(font);
    const double line = metrics.lineSpacing();
    const double margin = line * 0.6;
    QList<PlotShape> shapes;

    PlotShape heading = shape(PlotShape::Kind::text, PlotRole::text);
    heading.centre = {margin, margin + metrics.ascent()};
    heading.text = QStringLiteral("偏差の倍率 ×") + number_text(scene.magnification);
    shapes << heading;

    const int legend_lines = (scene.worst >= 0 ? 3 : 2) + (captions.roundness.isEmpty() ? 0 : 1);
    const double plot_top = margin + line * 1.3;
    // At 640×700 with a 20-pixel line and three legend lines: margin 12, plot_top 38, plot_bottom
    // 700−12−60−6 = 622, across = min(616, 584) = 584, origin (320, 330). With an extent of 1.3,
    // unit ≈ 224.6.
    const double plot_bottom = size.height() - margin - legend_lines * line - line * 0.3;
    const double across = std::min(size.width() - 2 * margin, plot_bottom - plot_top);
    const QPointF origin(size.width() / 2, (plot_top + plot_bottom) / 2);
    // Clamped at 0 so that an area too small for the plot yields no negative radius; scale_step
    // then rejects the zero scale and no bar is drawn.
    const double unit = std::max(0.0, across / 2 / plot_extent(scene));
    const double extent = plot_extent(scene) * unit;
    // The scene's Y points up and the shapes' Y points down, so place flips it.
    auto place = [&](QPointF p) { return origin + QPointF(p.x(), -p.y()) * unit; };

    // Both dashed axes span the full extent on each side of the origin.
    for (const auto& [from, to] : {std::pair{QPointF(-extent, 0), QPointF(extent, 0)},
                                   std::pair{QPointF(0, -extent), QPointF(0, extent)}}) {
        PlotShape axis = shape(PlotShape::Kind::line, PlotRole::axis);
        axis.points = {origin + from, origin + to};
        axis.dashed = true;
        shapes << axis;
    }
    PlotShape reference = shape(PlotShape::Kind::circle, PlotRole::reference);
    reference.centre = origin;
    reference.radius = unit;
    reference.width = 1.5;
    shapes << reference;
    for (const QPolygonF& circle : {scene.zone_inner, scene.zone_outer}) {
        PlotShape zone = shape(PlotShape::Kind::polyline, PlotRole::zone);
        for (const QPointF& p : circle)
            zone.points << place(p);
        zone.width = 2;
        shapes << zone;
    }
    PlotShape outline = shape(PlotShape::Kind::polyline, PlotRole::profile);
    for (const QPointF& p : scene.outline)
        outline.points << place(p);
    shapes << outline;
    for (const QPointF& p : scene.points) {
        PlotShape dot = shape(PlotShape::Kind::dot, PlotRole::profile);
        dot.centre = place(p);
        dot.radius = 2.5;
        shapes << dot;
    }
    // The index is checked against the point count before it is used.
    if (scene.worst >= 0 && scene.worst < scene.points.size()) {
        PlotShape ring = shape(PlotShape::Kind::circle, PlotRole::worst);
        ring.centre = place(scene.points[scene.worst]);
        ring.radius = 7;
        ring.width = 2;
        shapes << ring;
    }

    // The deviation scale, at the top right: a bar as long as a round
    // deviation is drawn, and that deviation.
    const double step =
        scene.deviation_per_unit > 0 ? scale_step(unit / scene.deviation_per_unit) : 0;
    if (step > 0) {
        const double length = step / scene.deviation_per_unit * unit;
        const QString label = QStringLiteral("偏差 ") + fixed_number_text(step, 9);
        const double right = size.width() - margin;
        // The label ends at the right margin and the bar ends 0.4 of a line before it. y sits half
        // an x-height above the heading's baseline, level with the middle of lowercase text.
        const double text_left = right - metrics.horizontalAdvance(label);
        const double bar_right = text_left - line * 0.4;
        const double y = margin + metrics.ascent() - metrics.xHeight() / 2;
        PlotShape bar = shape(PlotShape::Kind::line, PlotRole::text);
        bar.points = {QPointF(bar_right - length, y), QPointF(bar_right, y)};
        bar.width = 1.5;
        shapes << bar;
        for (double x : {bar_right - length, bar_right}) {
            PlotShape tick = shape(PlotShape::Kind::line, PlotRole::text);
            tick.points = {QPointF(x, y - line * 0.25), QPointF(x, y + line * 0.25)};
            tick.width = 1.5;
            shapes << tick;
        }
        PlotShape text = shape(PlotShape::Kind::text, PlotRole::text);
        text.centre = {text_left, margin + metrics.ascent()};
        text.text = label;
        shapes << text;
    }

    // The legend starts 0.3 of a line below the plot area, matching the gap reserved when
    // plot_bottom was computed.
    add_legend(shapes, scene, captions,
               QPointF(margin, plot_bottom + line * 0.3 + metrics.ascent()), line);
    return shapes;
}

void paint_plot(QPainter& painter, const QList<PlotShape>& shapes, const PlotColours& colours,
                const QFont& font, QSizeF size) {
    // The painter's state is saved and restored, so the caller's pen, brush and font are left as
    // they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), colours.background);
    painter.setFont(font);
    for (const PlotShape& item : shapes) {
        QPen pen(colours.of(item.role), item.width);
        pen.setStyle(item.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        // The brush is reset for each shape, so only dots are filled.
        painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case PlotShape::Kind::line:
            // value() returns a null point for a missing end instead of reading out of range.
            painter.drawLine(item.points.value(0), item.points.value(1));
            break;
        case PlotShape::Kind::circle:
            painter.drawEllipse(item.centre, item.radius, item.radius);
            break;
        case PlotShape::Kind::polyline:
            painter.drawPolyline(item.points);
            break;
        case PlotShape::Kind::dot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.of(item.role));
            painter.drawEllipse(item.centre, item.radius, item.radius);
            break;
        case PlotShape::Kind::text:
            painter.drawText(item.centre, item.text);
            break;
        }
    }
    painter.restore();
}

} // namespace varnelo
