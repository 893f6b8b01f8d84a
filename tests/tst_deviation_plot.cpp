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
#include <cmath>

using namespace varnelo;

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
