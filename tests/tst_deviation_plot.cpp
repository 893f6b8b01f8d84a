// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The polar deviation plot: its magnification, where points and the zone's
// circles land, and that the pictures it gives away are complete.
#include "tests/support/palettes.h"
#include "ui/plot/deviation_plot.h"
#include "ui/plot/deviation_plot_drawing.h"
#include "ui/plot/deviation_plot_scene.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

using namespace varnelo;

Q_DECLARE_METATYPE(FormProfile)

namespace {

// A circle of radius 10 about the origin, probed at 0°, 90°, 180° and 270°
// with deviations +0.003, -0.002, 0 and +0.001; the minimum zone as given.
FormProfile four_point_profile(QPointF zone_centre = {}, double inner = 9.998,
                               double outer = 10.003) {
    FormProfile profile;
    profile.points = {{10.003, 0}, {0, 9.998}, {-10, 0}, {0, -10.001}};
    profile.deviations = {0.003, -0.002, 0, 0.001};
    profile.radius = 10;
    profile.zone_centre = zone_centre;
    profile.zone_inner = inner;
    profile.zone_outer = outer;
    return profile;
}

double radius_of(QPointF p) {
    return std::hypot(p.x(), p.y());
}

// The plot point on the polygon closest to the direction `angle_degrees`.
QPointF towards(const QPolygonF& curve, double angle_degrees) {
    QPointF best;
    double best_gap = 1e9;
    for (const QPointF& p : curve) {
        double gap = std::abs(std::remainder(
            std::atan2(p.y(), p.x()) * 180 / 3.14159265358979 - angle_degrees, 360.0));
        if (gap < best_gap) {
            best_gap = gap;
            best = p;
        }
    }
    return best;
}

// The shapes of an SVG document as drawn: each element's name and its
// numeric attributes, the points of a polyline apart.
struct SvgElement {
    QString name;
    QHash<QString, double> numbers;
    QPolygonF points;
};

struct SvgPicture {
    QRectF view_box;
    QList<SvgElement> elements;
};

SvgPicture read_svg(const QByteArray& document) {
    SvgPicture picture;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"svg") {
            const QStringList box = attributes.value(u"viewBox"_qs).toString().split(u' ');
            if (box.size() == 4)
                picture.view_box = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(),
                                          box[3].toDouble());
            continue;
        }
        SvgElement element{reader.name().toString(), {}, {}};
        for (const QXmlStreamAttribute& attribute : attributes) {
            bool number = false;
            const double value = attribute.value().toDouble(&number);
            if (number)
                element.numbers.insert(attribute.name().toString(), value);
        }
        for (const QString& pair :
             attributes.value(u"points"_qs).toString().split(u' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(u',');
            element.points << QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
        }
        picture.elements << element;
    }
    if (reader.hasError())
        qWarning("SVG: %s", qPrintable(reader.errorString()));
    return picture;
}

// Within the two decimals the SVG writes; places worked out from the
// written origin and unit round a few times over.
bool near(QPointF a, QPointF b, double within = 0.006) {
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}

QString text_of(QPointF p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// A form far from round, as mis-probed points give: radius 10, the point at
// 90° 8 outside it, the one at 0° 8.5 inside. Deviations this large are
// drawn unmagnified and reach well beyond the plot's usual 1.3 radii; the
// zone's inner circle would shrink to 0.15 of the reference one, and the
// zone is left out, so the points alone set how far the picture reaches.
FormProfile far_from_round_profile() {
    FormProfile profile;
    profile.points = {{1.5, 0}, {0, 18}, {-11, 0}, {0, -10}, {7.0710678, -7.0710678}};
    profile.deviations = {-8.5, 8, 1, 0, 0};
    profile.radius = 10;
    profile.zone_inner = 1.5;
    profile.zone_outer = 18;
    return profile;
}

} // namespace

class TestDeviationPlot : public QObject {
    Q_OBJECT
  private slots:
    void magnification_data();
    void magnification();
    void points_land_at_their_magnified_deviation();
    void zone_circles_follow_an_offset_zone_centre();
    void a_short_arc_is_drawn_as_an_arc();
    void svg_holds_every_shape_and_escapes_texts();
    void svg_and_png_draw_the_scene_data();
    void svg_and_png_draw_the_scene();
    void saved_and_copied_pictures();
    void menu_key_and_c_copy_the_picture();
    void colours_read_on_either_theme();
    void focus_frame_is_two_pixels_on_every_side();
};

void TestDeviationPlot::magnification_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("expected");
    // radius / (4 · largest), two significant digits, rounded down.
    QTest::newRow("833.3 gives 830") << 10.0 << 0.003 << 830.0;
    QTest::newRow("1250 gives 1200") << 25.0 << 0.005 << 1200.0;
    // 0.7 / 0.028 is 24.999999999999996 in binary.
    QTest::newRow("an exact quarter keeps its round 25") << 0.7 << 0.007 << 25.0;
    QTest::newRow("12.5 gives 12, never a fraction") << 5.0 << 0.1 << 12.0;
    QTest::newRow("2.5 gives 2") << 5.0 << 0.5 << 2.0;
    QTest::newRow("deviations beyond a quarter are not shrunk") << 5.0 << 2.0 << 1.0;
    QTest::newRow("rounding noise of three points is not magnified") << 10.0 << 1e-14 << 1.0;
    QTest::newRow("no deviation at all") << 10.0 << 0.0 << 1.0;
    QTest::newRow("a degenerate radius") << 0.0 << 0.1 << 1.0;
    // Four points on a 20° arc gave ×150,000.
    QTest::newRow("bounded: at most 10,000") << 10.0 << 1.6e-5 << 10000.0;
}

void TestDeviationPlot::magnification() {
    QFETCH(double, radius);
    QFETCH(double, largest);
    QFETCH(double, expected);
    QCOMPARE(plot_magnification(radius, largest), expected);
}

void TestDeviationPlot::points_land_at_their_magnified_deviation() {
    const PlotScene scene = make_plot_scene(four_point_profile());
    QCOMPARE(scene.magnification, 830.0);
    QCOMPARE(scene.worst, 0);
    QCOMPARE(scene.points.size(), 4);
    // 1 + deviation · 830 / 10, in the point's own direction.
    QCOMPARE(scene.points[0].x(), 1.249);
    QVERIFY(std::abs(scene.points[0].y()) < 1e-12);
    QCOMPARE(scene.points[1].y(), 0.834);
    QCOMPARE(scene.points[2].x(), -1.0);
    QCOMPARE(scene.points[3].y(), -1.083);
    // A zone about the reference centre is a pair of circles.
    for (const QPointF& p : scene.zone_inner)
        QCOMPARE(radius_of(p), 0.834);
    for (const QPointF& p : scene.zone_outer)
        QCOMPARE(radius_of(p), 1.249);
}

void TestDeviationPlot::zone_circles_follow_an_offset_zone_centre() {
    // Outer circle 10.002 about (0.001, 0): it passes 10.003 from the
    // reference centre at 0° and 10.001 at 180°, and √(10.002² - 0.001²)
    // at 90°.
    const PlotScene scene = make_plot_scene(four_point_profile({0.001, 0}, 9.998, 10.002), 360);
    QCOMPARE(radius_of(towards(scene.zone_outer, 0)), 1.249);
    QCOMPARE(radius_of(towards(scene.zone_outer, 180)), 1.083);
    const double at_right_angle = std::sqrt(10.002 * 10.002 - 0.001 * 0.001);
    QCOMPARE(radius_of(towards(scene.zone_outer, 90)), 1 + (at_right_angle - 10) * 83);
}

// Four points on a 20° arc: the form is drawn as an arc, the zone circles
// only along it (they were drawn round the whole plot, as kidney shapes).
void TestDeviationPlot::a_short_arc_is_drawn_as_an_arc() {
    FormProfile profile;
    const double radius = 10;
    const QList<double> degrees{0, 6, 13, 20};
    const QList<double> deviations{0.00002, -0.00003, 0.00003, -0.00002};
    for (qsizetype i = 0; i < degrees.size(); ++i) {
        const double a = degrees[i] * 3.14159265358979 / 180;
        profile.points << QPointF(std::cos(a), std::sin(a)) * (radius + deviations[i]);
    }
    profile.deviations = deviations;
    profile.radius = radius;
    // A zone centre far off, as a short arc gives.
    profile.zone_centre = {-2, -0.7};
    profile.zone_inner = std::hypot(10 + 2, 0.7) - 0.00003;
    profile.zone_outer = std::hypot(10 + 2, 0.7) + 0.00003;
    const PlotScene scene = make_plot_scene(profile, 360);
    QCOMPARE(scene.magnification, 10000.0);
    // Open: from the first point of the arc to the last, not back.
    QCOMPARE(scene.outline.size(), 4);
    QVERIFY(scene.outline.first() != scene.outline.last());
    // Circles about a centre this far off would run through the plot's
    // middle: left out, and said to be.
    QVERIFY(scene.zone_inner.isEmpty() && scene.zone_outer.isEmpty());
    QVERIFY(scene.zone_left_out);
    // A zone about the reference centre follows the arc alone.
    profile.zone_centre = {};
    profile.zone_inner = radius - 0.00003;
    profile.zone_outer = radius + 0.00003;
    const PlotScene about_centre = make_plot_scene(profile, 360);
    QVERIFY(!about_centre.zone_left_out);
    for (const QPolygonF& zone : {about_centre.zone_inner, about_centre.zone_outer}) {
        QVERIFY(!zone.isEmpty());
        for (const QPointF& p : zone) {
            const double angle = std::atan2(p.y(), p.x()) * 180 / 3.14159265358979;
            QVERIFY2(angle > -0.01 && angle < 20.01, qPrintable(QString::number(angle)));
        }
    }
    // Round the whole circle the form is closed.
    const PlotScene whole = make_plot_scene(four_point_profile());
    QCOMPARE(whole.outline.size(), 5);
    QCOMPARE(whole.outline.first(), whole.outline.last());
}

void TestDeviationPlot::svg_holds_every_shape_and_escapes_texts() {
    const QList<PlotShape> shapes =
        lay_out_plot(make_plot_scene(four_point_profile()),
                     {u"1 行目 <+0.003> & more"_qs, u"0.005"_qs}, {400, 440}, QApplication::font());
    const QByteArray svg = plot_svg(shapes, light_plot_colours(), QApplication::font(), {400, 440});
    QXmlStreamReader reader(svg);
    int circles = 0, polylines = 0, texts = 0;
    QStringList words;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"circle")
            ++circles;
        else if (reader.name() == u"polyline")
            ++polylines;
        else if (reader.name() == u"text") {
            ++texts;
            words << reader.readElementText();
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Reference circle, four dots, the worst point's ring, its legend ring.
    QCOMPARE(circles, 7);
    // Two zone circles and the profile.
    QCOMPARE(polylines, 3);
    // The heading, three legend lines, the roundness and the scale's label.
    QCOMPARE(texts, 6);
    QVERIFY(words.contains(u"偏差の倍率 ×830"_qs));
    QVERIFY(words.contains(u"最大偏差: 1 行目 <+0.003> &amp; more"_qs) ||
            words.contains(u"最大偏差: 1 行目 <+0.003> & more"_qs));
    QVERIFY(words.contains(u"真円度 (最小領域円): 0.005"_qs));
    QVERIFY2(words.filter(QRegularExpression(u"^偏差 0\\.00[125]$"_qs)).size() == 1,
             qPrintable(words.join(u" | "_qs)));
}

void TestDeviationPlot::svg_and_png_draw_the_scene_data() {
    QTest::addColumn<FormProfile>("profile");
    QTest::newRow("four points, magnified") << four_point_profile();
    QTest::newRow("far from round, beyond the usual extent, no zone") << far_from_round_profile();
}

// What the copied or saved SVG and PNG show is the scene: the points where
// the scene puts them about the reference circle, all inside the picture
// and within the axes, and each line the SVG writes running between the
// ends laid out for it.
void TestDeviationPlot::svg_and_png_draw_the_scene() {
    QFETCH(FormProfile, profile);
    DeviationPlot plot;
    plot.show_profile(profile, {u"2 行目"_qs, u"0.005"_qs});
    QVERIFY(plot.scene());
    const PlotScene& scene = *plot.scene();
    const SvgPicture svg = read_svg(plot.svg_document(exported_plot_size));
    QCOMPARE(svg.view_box, QRectF(QPointF(0, 0), exported_plot_size));

    // The lines are the laid-out ones, end for end.
    const QList<PlotShape> shapes =
        lay_out_plot(scene, {u"2 行目"_qs, u"0.005"_qs}, exported_plot_size, plot.font());
    QList<QPolygonF> laid_out_lines, written_lines;
    for (const PlotShape& shape : shapes) {
        if (shape.kind == PlotShape::Kind::line)
            laid_out_lines << shape.points;
    }
    for (const SvgElement& e : svg.elements) {
        if (e.name == u"line")
            written_lines << QPolygonF{{e.numbers.value(u"x1"_qs), e.numbers.value(u"y1"_qs)},
                                       {e.numbers.value(u"x2"_qs), e.numbers.value(u"y2"_qs)}};
    }
    QCOMPARE(written_lines.size(), laid_out_lines.size());
    for (qsizetype i = 0; i < written_lines.size(); ++i) {
        for (int end : {0, 1})
            QVERIFY2(near(written_lines[i][end], laid_out_lines[i][end]),
                     qPrintable(u"line %1 end %2: %3 against %4"_qs.arg(i).arg(end).arg(
                         text_of(written_lines[i][end]), text_of(laid_out_lines[i][end]))));
    }

    // The reference circle (radius 1 of the scene) tells where the scene's
    // origin lies and how long its unit is.
    const auto reference = std::find_if(svg.elements.begin(), svg.elements.end(), [](auto& e) {
        return e.name == u"circle" && e.numbers.value(u"stroke-width"_qs) == 1.5;
    });
    QVERIFY(reference != svg.elements.end());
    const QPointF origin(reference->numbers.value(u"cx"_qs), reference->numbers.value(u"cy"_qs));
    const double unit = reference->numbers.value(u"r"_qs);
    QVERIFY(unit > 50);
    const auto place = [&](QPointF p) { return origin + QPointF(p.x(), -p.y()) * unit; };

    // The axes cross at the origin and reach past every point.
    QVERIFY(written_lines.size() >= 2);
    const QPolygonF across = written_lines[0], upright = written_lines[1];
    QVERIFY(near((across[0] + across[1]) / 2, origin, 0.02) &&
            near((upright[0] + upright[1]) / 2, origin, 0.02));
    QRectF axes = QRectF(across[0], across[1])
                      .normalized()
                      .united(QRectF(upright[0], upright[1]).normalized());

    // Every point is a dot where the scene puts it, inside the picture.
    QList<QPointF> dots;
    for (const SvgElement& e : svg.elements) {
        if (e.name == u"circle" && !e.numbers.contains(u"stroke-width"_qs))
            dots << QPointF(e.numbers.value(u"cx"_qs), e.numbers.value(u"cy"_qs));
    }
    QCOMPARE(dots.size(), scene.points.size());
    for (qsizetype i = 0; i < dots.size(); ++i) {
        QVERIFY2(near(dots[i], place(scene.points[i]), 0.03),
                 qPrintable(text_of(dots[i]) + u" against "_qs + text_of(place(scene.points[i]))));
        QVERIFY2(svg.view_box.contains(dots[i]) && axes.contains(dots[i]),
                 qPrintable(text_of(dots[i])));
    }
    // The traced form and the zone's circles are the scene's, in the
    // picture.
    QList<QPolygonF> polylines;
    for (const SvgElement& e : svg.elements) {
        if (e.name == u"polyline")
            polylines << e.points;
    }
    QList<QPolygonF> drawn;
    for (const QPolygonF& curve : {scene.zone_inner, scene.zone_outer, scene.outline}) {
        if (!curve.isEmpty())
            drawn << curve;
    }
    QCOMPARE(polylines.size(), drawn.size());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        QCOMPARE(polylines[i].size(), drawn[i].size());
        for (qsizetype k = 0; k < drawn[i].size(); ++k) {
            QVERIFY2(near(polylines[i][k], place(drawn[i][k]), 0.03),
                     qPrintable(text_of(polylines[i][k])));
            QVERIFY(svg.view_box.contains(polylines[i][k]));
        }
    }

    // The PNG, at twice the size, has a dot of the profile's colour at each
    // point.
    const QImage png = plot.picture(exported_plot_size, 2);
    const QColor profile_colour = light_plot_colours().profile;
    for (const QPointF& dot : dots) {
        const QPoint pixel = (dot * 2).toPoint();
        QVERIFY2(png.rect().contains(pixel), qPrintable(text_of(dot)));
        QVERIFY2(png.pixelColor(pixel) == profile_colour,
                 qPrintable(text_of(dot) + u": "_qs + png.pixelColor(pixel).name()));
    }
}

void TestDeviationPlot::saved_and_copied_pictures() {
    DeviationPlot plot;
    plot.show_profile(four_point_profile(), {u"1 行目"_qs, u"0.005"_qs});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!plot.save_picture(dir.filePath(u"form.png"_qs)));
    QImage png(dir.filePath(u"form.png"_qs));
    // Drawn at twice the logical size, on white, with the plot on it.
    QCOMPARE(png.size(), QSize(1280, 1400));
    QCOMPARE(png.pixelColor(2, 2), QColor(Qt::white));
    int inked = 0;
    for (int y = 0; y < png.height(); y += 2) {
        for (int x = 0; x < png.width(); x += 2)
            inked += png.pixelColor(x, y).lightnessF() < 0.5;
    }
    QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
    QVERIFY(!plot.save_picture(dir.filePath(u"form.SVG"_qs)));
    QFile svg(dir.filePath(u"form.SVG"_qs));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QVERIFY(plot.save_picture(dir.filePath(u"missing/form.png"_qs)).has_value());

    plot.copy_picture();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasImage());
    QVERIFY(copied->data(u"image/svg+xml"_qs).contains("偏差の倍率"));
}

// The menu key on the plot opens its menu; C there copies the picture.
void TestDeviationPlot::menu_key_and_c_copy_the_picture() {
    DeviationPlot plot;
    plot.show_profile(four_point_profile(), {u"1 行目"_qs, u"0.005"_qs});
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QApplication::clipboard()->clear();
    QStringList offered;
    // The menu runs an event loop of its own: it is read and answered there.
    QTimer::singleShot(0, &plot, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            offered << action->text();
        QTest::keyClick(menu, Qt::Key_C);
    });
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              plot.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&plot, &request);
    QCOMPARE(offered, (QStringList{u"図をコピー(&C)"_qs, u"PNG 画像として保存(&P)..."_qs,
                                   u"SVG 画像として保存(&S)..."_qs}));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasImage());
}

void TestDeviationPlot::colours_read_on_either_theme() {
    for (const QPalette& palette : {QApplication::palette(), dark_palette()}) {
        const PlotColours colours = plot_colours(palette);
        const double background = colours.background.lightnessF();
        for (const QColor& ink :
             {colours.reference, colours.zone, colours.profile, colours.worst, colours.text})
            QVERIFY2(std::abs(ink.lightnessF() - background) > 0.3,
                     qPrintable(ink.name() + u" on "_qs + colours.background.name()));
    }
}

// With the keys on it, the plot is framed in the highlight colour, the two
// outermost pixels on every side, and only those.
void TestDeviationPlot::focus_frame_is_two_pixels_on_every_side() {
    DeviationPlot plot;
    plot.resize(200, 120);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.activateWindow();
    plot.setFocus();
    QTRY_VERIFY(plot.hasFocus());
    const QImage image = plot.grab().toImage();
    const QColor highlight = plot.palette().color(QPalette::Highlight);
    const int w = image.width(), h = image.height();
    const QList<QPoint> frame{{w / 2, 0}, {w / 2, 1}, {w / 2, h - 2}, {w / 2, h - 1},
                              {0, h / 2}, {1, h / 2}, {w - 2, h / 2}, {w - 1, h / 2}};
    for (const QPoint& p : frame)
        QVERIFY2(image.pixelColor(p) == highlight,
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
    const QList<QPoint> inside{{w / 2, 2}, {w / 2, h - 3}, {2, h / 2}, {w - 3, h / 2}};
    for (const QPoint& p : inside)
        QVERIFY2(image.pixelColor(p) != highlight,
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
}

QTEST_MAIN(TestDeviationPlot)
#include "tst_deviation_plot.moc"
