// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The plot as an SVG document, written as text: a handful of lines,
// circles, polylines and texts need no library.
#include "ui/plot/deviation_plot_drawing.h"

#include <QTextStream>

namespace varnelo {

namespace {

// Coordinates with two decimals, a point as separator whatever the locale.
QString coordinate(double value) {
    // QString::number with the 'f' format ignores the locale, so a coordinate such as 3.14159 is
    // always written "3.14", never with a comma.
    return QString::number(value, 'f', 2);
}

// HexRgb gives "#rrggbb" only, so any alpha of a role's colour is dropped in the SVG.
QString colour_text(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// Attributes shared by lines, circles and polylines: no fill, so a circle stays a ring, and a dash
// pattern of 4 units drawn, 3 left blank.
QString stroke(const PlotShape& item, const PlotColours& colours) {
    QString text = QStringLiteral(" fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"")
                       .arg(colour_text(colours.of(item.role)), coordinate(item.width));
    if (item.dashed)
        text += QStringLiteral(" stroke-dasharray=\"4 3\"");
    return text;
}

// The SVG points attribute: (1, 2) and (3.5, 4) become "1.00,2.00 3.50,4.00".
QString point_list(const QPolygonF& points) {
    QStringList list;
    for (const QPointF& p : points)
        list << coordinate(p.x()) + u',' + coordinate(p.y());
    return list.join(u' ');
}

} // namespace

// The document is built in a QString and encoded as UTF-8 at the end, matching its declaration.
// The viewBox equals the size, so shape coordinates are used as given; the background rect comes
// first and later shapes paint over earlier ones.
QByteArray plot_svg(const QList<PlotShape>& shapes, const PlotColours& colours, const QFont& font,
                    QSizeF size) {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << coordinate(size.width())
        << "\" height=\"" << coordinate(size.height()) << "\" viewBox=\"0 0 "
        << coordinate(size.width()) << ' ' << coordinate(size.height()) << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << colour_text(colours.background)
        << "\"/>\n";
    // A font set in points has no pixel size, so points are turned into pixels at 96 per 72
    // points: 9 pt gives 12 px.
    const double font_pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
    for (const PlotShape& item : shapes) {
        switch (item.kind) {
        case PlotShape::Kind::line:
            // A line given fewer than two points takes (0, 0) for each missing end, as
            // QList::value returns a default point.
            out << "<line x1=\"" << coordinate(item.points.value(0).x()) << "\" y1=\""
                << coordinate(item.points.value(0).y()) << "\" x2=\""
                << coordinate(item.points.value(1).x()) << "\" y2=\""
                << coordinate(item.points.value(1).y()) << '"' << stroke(item, colours) << "/>\n";
            break;
        case PlotShape::Kind::circle:
            out << "<circle cx=\"" << coordinate(item.centre.x()) << "\" cy=\""
                << coordinate(item.centre.y()) << "\" r=\"" << coordinate(item.radius) << '"'
                << stroke(item, colours) << "/>\n";
            break;
        case PlotShape::Kind::polyline:
            // An empty polyline writes no element at all.
            if (!item.points.isEmpty())
                out << "<polyline points=\"" << point_list(item.points) << '"'
                    << stroke(item, colours) << "/>\n";
            break;
        // A dot is a filled circle with no stroke, unlike the circle case above.
        case PlotShape::Kind::dot:
            out << "<circle cx=\"" << coordinate(item.centre.x()) << "\" cy=\""
                << coordinate(item.centre.y()) << "\" r=\"" << coordinate(item.radius)
                << "\" fill=\"" << colour_text(colours.of(item.role)) << "\"/>\n";
            break;
        // The family goes inside an attribute, so it is escaped like the text; sans-serif is the
        // fallback when the viewer lacks it.
        case PlotShape::Kind::text:
            out << "<text x=\"" << coordinate(item.centre.x()) << "\" y=\""
                << coordinate(item.centre.y()) << "\" font-family=\""
                << font.family().toHtmlEscaped() << ", sans-serif\" font-size=\""
                << coordinate(font_pixels) << "\" fill=\"" << colour_text(colours.of(item.role))
                << "\">" << item.text.toHtmlEscaped() << "</text>\n";
            break;
        }
    }
    out << "</svg>\n";
    out.flush();
    return svg.toUtf8();
}

} // namespace varnelo
