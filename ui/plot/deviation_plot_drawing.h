// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/plot/deviation_plot_scene.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QPalette;

namespace varnelo {

// What a shape on the plot stands for; each has its colour.
enum class PlotRole { axis, reference, zone, profile, worst, text };

// One thing to draw, in logical pixels (Y downwards). The plot is built as
// a list of these once and then drawn on screen, into a PNG or written as
// SVG, so that all three show the same picture.
struct PlotShape {
    enum class Kind { line, circle, polyline, dot, text };
    Kind kind = Kind::line;
    PlotRole role = PlotRole::axis;
    QPolygonF points;  // line: two points; polyline: its points
    QPointF centre;    // circle, dot; text: the left end of its baseline
    double radius = 0; // circle, dot
    double width = 1;  // pen width
    bool dashed = false;
    QString text;
};

struct PlotColours {
    QColor background, axis, reference, zone, profile, worst, text;
    QColor of(PlotRole role) const;
};

// Colours that read on the palette's background: the light or the dark set.
PlotColours plot_colours(const QPalette& palette);
// The light set, for a picture taken into a document.
PlotColours light_plot_colours();

// The texts the plot carries besides its shapes.
struct PlotCaptions {
    QString worst_point; // which point is the worst, as the operator knows it
    QString roundness;   // the minimum-zone roundness as the results show it
};

// The plot laid out in a `size` area, texts measured in `font`.
QList<PlotShape> lay_out_plot(const PlotScene& scene, const PlotCaptions& captions, QSizeF size,
                              const QFont& font);

void paint_plot(QPainter& painter, const QList<PlotShape>& shapes, const PlotColours& colours,
                const QFont& font, QSizeF size);

// The same picture as an SVG document.
QByteArray plot_svg(const QList<PlotShape>& shapes, const PlotColours& colours, const QFont& font,
                    QSizeF size);

} // namespace varnelo
