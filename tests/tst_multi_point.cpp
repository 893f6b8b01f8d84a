// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The multi-point dialog as the operator meets it: opened from a point box's
// menu or its shortcut, the list started from the window's points and kept,
// points typed or pasted, the results with the window's places, and the
// record it saves.
#include "core/tolerance/tolerance_limits.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "tests/support/window_fixture.h"
#include "ui/multipoint/multi_point_dialog.h"
#include "ui/multipoint/point_table.h"
#include "ui/plot/deviation_plot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <numbers>

using namespace varnelo;

namespace {

// Points on the circle of radius 5 about (2, -1), the window's three first.
const QStringList window_points{"7", "-1", "2", "4", "-3", "-1"};

SettingsFile settings_with(const QStringList& points, const QString& tip = u"6"_qs,
                           const QString& mode = u"内径計測"_qs, const QString& places = u"3"_qs) {
    return SettingsFile().points(points).tip(tip).mode(mode).places(places).description(u"d"_qs);
}

MultiPointDialog* open_dialog(WindowFixture& f) {
    QTest::keyClick(f.ui.Text1[0], Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = f.form->findChild<MultiPointDialog*>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

PointTable* table_of(QWidget* dialog) {
    return dialog->findChild<PointTable*>();
}

QString result(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->accessibleName() == caption)
            return label->text();
    }
    return u"(no such result)"_qs;
}

QPushButton* button(QWidget* dialog, const QString& name) {
    return dialog->findChild<QPushButton*>(name);
}

void type_rows(PointTable* table, const QList<PointRowText>& rows) {
    table->set_rows(rows);
}

// Answers the paste question, while it lives, with the button named `name`
// (paste_replace, paste_append, paste_cancel), and counts the questions.
class PasteAnswer {
  public:
    explicit PasteAnswer(const QString& name) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, name] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != u"paste_question")
                return;
            ++asked;
            box->findChild<QPushButton*>(name)->click();
        });
        poll_.start();
    }
    int asked = 0;

  private:
    QTimer poll_;
};

// The actions of the context menu that `box` opens, read while it is open.
QStringList menu_entries(QWidget* box) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor([&menu] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    });
    QStringList entries;
    if (!menu)
        return entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text() + u'|' + action->shortcut().toString();
    }
    menu->close();
    return entries;
}

// Six points about (5, -3), 10 out at 0°, 120°, 240° and 9 out between: the
// largest pin touches the three at 9, the smallest ring the three at 10,
// both about (5, -3); the least-squares circle, of radius 9.5 there, leaves
// every point ±0.5 off, so u(x) = 0.5·√(2/3) = 0.408 and u(D) = 2·0.5/√3 =
// 0.577 (k = 1), twice that for k = 2.
QList<PointRowText> hexagon_rows() {
    QList<PointRowText> rows;
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60 * std::numbers::pi / 180, r = i % 2 == 0 ? 10 : 9;
        rows << PointRowText{QString::number(5 + r * std::cos(a), 'g', 17),
                             QString::number(-3 + r * std::sin(a), 'g', 17)};
    }
    return rows;
}

bool row_shown(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->accessibleName() == caption)
            return label->isVisibleTo(dialog);
    }
    return false;
}

} // namespace

class TestMultiPoint : public QObject {
    Q_OBJECT
  private slots:
    void each_point_box_menu_offers_it_with_its_shortcut();
    void starts_from_the_window_points_and_keeps_the_list();
    void paste_data();
    void paste();
    void a_list_pasted_into_a_filled_table_asks_data();
    void a_list_pasted_into_a_filled_table_asks();
    void one_value_goes_into_the_current_cell_data();
    void one_value_goes_into_the_current_cell();
    void a_point_typed_into_the_empty_row_gets_one_below();
    void a_paste_names_the_lines_it_left_out();
    void results_in_the_window_places();
    void three_points_measure_no_roundness();
    void the_worst_point_is_named_by_number_and_row_data();
    void the_worst_point_is_named_by_number_and_row();
    void places_follow_the_window_data();
    void places_follow_the_window();
    void refusals_data();
    void refusals();
    void window_choices_refused_data();
    void window_choices_refused();
    void decimal_commas_refused_with_a_hint();
    void results_go_when_the_list_changes_data();
    void results_go_when_the_list_changes();
    void enter_presses_only_a_focused_button();
    void save_prepends_one_record();
    void mating_circles_and_uncertainty();
    void verdicts_with_limits_data();
    void verdicts_with_limits();
};

void TestMultiPoint::each_point_box_menu_offers_it_with_its_shortcut() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    for (int i = 0; i < 6; ++i) {
        const QStringList entries = menu_entries(f.ui.Text1[size_t(i)]);
        QVERIFY2(entries.contains(u"多点測定(&M)...|Ctrl+Shift+M"_qs),
                 qPrintable(entries.join(u", "_qs)));
        // Qt's own editing entries come first.
        QVERIFY2(entries.size() > 1 && entries.last() == u"多点測定(&M)...|Ctrl+Shift+M"_qs,
                 qPrintable(entries.join(u", "_qs)));
    }
    // The tip diameter is no point.
    QVERIFY(!menu_entries(f.ui.Text1[6]).join(u' ').contains(u"多点測定"_qs));
    QVERIFY(open_dialog(f));
    // Each opening builds its menu anew; a closed one is not kept.
    for (QLineEdit* box : f.ui.Text1)
        QTRY_COMPARE(box->findChildren<QMenu*>().size(), qsizetype(0));
}

void TestMultiPoint::starts_from_the_window_points_and_keeps_the_list() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"多点測定"_qs);
    PointTable* table = table_of(dialog);
    QCOMPARE(table->accessibleName(), u"測定点の一覧"_qs);
    const QList<PointRowText> started{{"7", "-1"}, {"2", "4"}, {"-3", "-1"}};
    QCOMPARE(table->rows(), started);
    const QList<PointRowText> edited = started + QList<PointRowText>{{"2", "-6"}};
    type_rows(table, edited);
    dialog->reject();
    f.ui.Text1[0]->setText(u"100"_qs);
    QVERIFY(open_dialog(f) == dialog);
    QCOMPARE(table->rows(), edited);
    // The window's boxes are as they were: the dialog writes nothing back.
    QCOMPARE(f.ui.Text1[0]->text(), u"100"_qs);
    QCOMPARE(f.ui.Text1[2]->text(), u"2"_qs);
}

void TestMultiPoint::paste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QList<PointRowText>>("rows");
    // Pasted into the window's three points, the list replaces them.
    const QList<PointRowText> two{{"1.5", "-2"}, {"3", "4.25"}};
    QTest::newRow("spreadsheet: tabs, header") << u"X\tY\r\n1.5\t-2\r\n3\t4.25\r\n"_qs << two;
    QTest::newRow("probe log: commas") << u"1.5,-2\n3,4.25\n"_qs << two;
    QTest::newRow("semicolons") << u"1.5;-2\n3;4.25"_qs << two;
    QTest::newRow("spaces, blank line between") << u"  1.5   -2\n\n3 4.25\n"_qs << two;
    QTest::newRow("full-width digits") << u"１．５\t－２\n３\t４．２５"_qs << two;
    QTest::newRow("an empty clipboard changes nothing")
        << QString() << QList<PointRowText>{{"7", "-1"}, {"2", "4"}, {"-3", "-1"}};
}

void TestMultiPoint::paste() {
    QFETCH(QString, clipboard);
    QFETCH(QList<PointRowText>, rows);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    table->setCurrentCell(1, 0);
    QApplication::clipboard()->setText(clipboard);
    const PasteAnswer answer(u"paste_replace"_qs);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(table->rows(), rows);
    QVERIFY(f.messages.shown.empty());
}

void TestMultiPoint::a_list_pasted_into_a_filled_table_asks_data() {
    QTest::addColumn<QList<PointRowText>>("table");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QList<PointRowText>>("rows");
    const QList<PointRowText> three{{"7", "-1"}, {"2", "4"}, {"-3", "-1"}};
    const QList<PointRowText> pasted{{"1.5", "-2"}, {"3", "4.25"}};
    const QString list = u"1.5\t-2\n3\t4.25\n"_qs;
    QTest::newRow("replace") << three << list << u"paste_replace"_qs << 1 << pasted;
    QTest::newRow("append") << three << list << u"paste_append"_qs << 1 << three + pasted;
    QTest::newRow("cancel") << three << list << u"paste_cancel"_qs << 1 << three;
    // After the last point, past a blank row left between.
    QTest::newRow("append after a blank row")
        << QList<PointRowText>{{"7", "-1"}, {"", ""}, {"2", "4"}} << list << u"paste_append"_qs << 1
        << QList<PointRowText>{{"7", "-1"}, {"", ""}, {"2", "4"}} + pasted;
    // One point pastes into the current row, as before; so does a list into
    // an empty table.
    QTest::newRow("one point, no question")
        << three << u"1.5\t-2\n"_qs << u"paste_cancel"_qs << 0
        << QList<PointRowText>{{"7", "-1"}, {"1.5", "-2"}, {"-3", "-1"}};
    QTest::newRow("an empty table, no question")
        << QList<PointRowText>{} << list << u"paste_cancel"_qs << 0 << pasted;
}

void TestMultiPoint::a_list_pasted_into_a_filled_table_asks() {
    QFETCH(QList<PointRowText>, table);
    QFETCH(QString, clipboard);
    QFETCH(QString, answer);
    QFETCH(int, asked);
    QFETCH(QList<PointRowText>, rows);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* points = table_of(dialog);
    type_rows(points, table);
    points->setCurrentCell(table.isEmpty() ? 0 : 1, 0);
    QApplication::clipboard()->setText(clipboard);
    const PasteAnswer answering(answer);
    QTest::keyClick(points, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(answering.asked, asked);
    QCOMPARE(points->rows(), rows);
}

void TestMultiPoint::one_value_goes_into_the_current_cell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<PointRowText>>("rows");
    QTest::newRow("first row, X") << 0 << 0
                                  << QList<PointRowText>{{"12.5", "-1"}, {"2", "4"}, {"-3", "-1"}};
    QTest::newRow("first row, Y") << 0 << 1
                                  << QList<PointRowText>{{"7", "12.5"}, {"2", "4"}, {"-3", "-1"}};
    QTest::newRow("last row, Y") << 2 << 1
                                 << QList<PointRowText>{{"7", "-1"}, {"2", "4"}, {"-3", "12.5"}};
    // The empty row below the points takes it, and a new empty row follows.
    QTest::newRow("the empty row, X")
        << 3 << 0 << QList<PointRowText>{{"7", "-1"}, {"2", "4"}, {"-3", "-1"}, {"12.5", ""}};
}

void TestMultiPoint::one_value_goes_into_the_current_cell() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<PointRowText>, rows);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    table->setCurrentCell(row, column);
    QApplication::clipboard()->setText(u" 12.5\n"_qs);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(table->rows(), rows);
    // One empty row stays at the end to type the next point into.
    QCOMPARE(table->rowCount(), rows.size() + 1);
    QVERIFY(!table->item(int(rows.size()), 0) ||
            table->item(int(rows.size()), 0)->text().isEmpty());
    QVERIFY(!table->item(int(rows.size()), 1) ||
            table->item(int(rows.size()), 1)->text().isEmpty());
    QVERIFY(f.messages.shown.empty());
}

// Typing into the empty row below the points makes it a point: another
// empty row follows it, and the point is part of the list.
void TestMultiPoint::a_point_typed_into_the_empty_row_gets_one_below() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    table->setFocus();
    table->setCurrentCell(3, 1);
    QTest::keyClick(table, Qt::Key_F2);
    QTRY_VERIFY(QApplication::focusWidget() != table);
    QTest::keyClicks(QApplication::focusWidget(), u"-6"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QList<PointRowText> typed{{"7", "-1"}, {"2", "4"}, {"-3", "-1"}, {"", "-6"}};
    QTRY_COMPARE(table->rows(), typed);
    QCOMPARE(table->rowCount(), 5);
}

void TestMultiPoint::a_paste_names_the_lines_it_left_out() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    table->setCurrentCell(3, 0);
    QApplication::clipboard()->setText(u"X,Y\n2.0,-6\n2;;\n5,3\nend of log\n"_qs);
    const PasteAnswer answer(u"paste_append"_qs);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    const QList<PointRowText> expected{
        {"7", "-1"}, {"2", "4"}, {"-3", "-1"}, {"2", "-6"}, {"5", "3"}};
    QCOMPARE(table->rows(), expected);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const QString told = f.messages.shown[0].message.prompt;
    QVERIFY2(told.contains(u"3 行目: 2;;"_qs) && told.contains(u"5 行目: end of log"_qs),
             qPrintable(told));
}

void TestMultiPoint::results_in_the_window_places() {
    // Six points on the circle of radius 5 about (2, -1), one typed in full
    // width; a bore probed with a 6 tip: diameter 10 + 6. The points leave
    // a widest gap of 90° (between 270° and 360°): 270° covered.
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    type_rows(table,
              {{"7", "-1"}, {"2", "4"}, {"-3", "-1"}, {"２", "－６"}, {"5", "3"}, {"-1", "-5"}});
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"点数"_qs), u"6"_qs);
    QCOMPARE(result(dialog, u"中心 X"_qs), u"2"_qs);
    QCOMPARE(result(dialog, u"中心 Y"_qs), u"-1"_qs);
    QCOMPARE(result(dialog, u"直径"_qs), u"16"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小二乗円)"_qs), u"0"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小領域円)"_qs), u"0"_qs);
    QCOMPARE(result(dialog, u"測定範囲 (円弧)"_qs), u"270°（点の間の最大の空き 90°）"_qs);
    QVERIFY(dialog->findChild<DeviationPlot*>()->has_plot());

    // A three-lobed bore r = 10 + 0.0125·cos 3θ, 24 points: both roundness
    // figures 0.025, centre unchanged; three places round them to 0.025.
    QList<PointRowText> lobed;
    for (int i = 0; i < 24; ++i) {
        const double angle = i * 15 * 3.14159265358979323846 / 180;
        const double r = 10 + 0.0125 * std::cos(3 * angle);
        lobed << PointRowText{QString::number(r * std::cos(angle), 'g', 17),
                              QString::number(r * std::sin(angle), 'g', 17)};
    }
    type_rows(table, lobed);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(result(dialog, u"中心 X"_qs), u"0"_qs);
    QCOMPARE(result(dialog, u"中心 Y"_qs), u"0"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小二乗円)"_qs), u"0.025"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小領域円)"_qs), u"0.025"_qs);
    // 24 points 15° apart: the whole circle, not "345°".
    QCOMPARE(result(dialog, u"測定範囲 (円弧)"_qs), u"全周（点の間の最大の空き 15°）"_qs);
}

// The window's three points lie on their circle: no roundness to show (it
// showed 0 / 0 with point 2 marked worst), and a note why.
void TestMultiPoint::three_points_measure_no_roundness() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"直径"_qs), u"16"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小二乗円)"_qs), u"測定不可（3点）"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小領域円)"_qs), u"測定不可（3点）"_qs);
    auto* warning = dialog->findChild<QLabel*>(u"warning"_qs);
    QVERIFY(warning->isVisibleTo(dialog));
    QVERIFY2(warning->text().contains(u"4点以上"_qs), qPrintable(warning->text()));
    auto* plot = dialog->findChild<DeviationPlot*>();
    QVERIFY(plot->has_plot());
    QVERIFY2(!plot->accessibleDescription().contains(u"最大偏差"_qs),
             qPrintable(plot->accessibleDescription()));
}

// Six points 60° apart on radius 10 about the origin, each off the circle by
// ±0.001·(cos 3θ + cos 2θ): +0.002, -0.0015, +0.0005, 0, +0.0005, -0.0015
// from 0° on. These deviations have no first harmonic and average 0, so
// the least-squares circle is radius 10 about the origin and each point's
// deviation is its own; the point at 0° deviates most, by 0.002. With the
// sign turned, it deviates by -0.002 and still most. The largest deviation
// is 0.002 of radius 10: magnified 10 / (4 · 0.002) = 1250, drawn at 1200.
void TestMultiPoint::the_worst_point_is_named_by_number_and_row_data() {
    QTest::addColumn<double>("sign");
    QTest::addColumn<QList<int>>("degrees"); // -1: a blank row
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("worst_index");
    QTest::newRow("third point, fourth row, past a blank one")
        << 1.0 << QList<int>{120, 240, -1, 0, 60, 180, 300} << u"点3 (表の 4 行目、偏差 0.002)"_qs
        << 2;
    QTest::newRow("fifth point in the fifth row, inside the circle")
        << -1.0 << QList<int>{300, 60, 240, 180, 0, 120} << u"点5 (表の 5 行目、偏差 -0.002)"_qs
        << 4;
}

void TestMultiPoint::the_worst_point_is_named_by_number_and_row() {
    QFETCH(double, sign);
    QFETCH(QList<int>, degrees);
    QFETCH(QString, named);
    QFETCH(int, worst_index);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    QList<PointRowText> rows;
    for (int degree : degrees) {
        if (degree < 0) {
            rows << PointRowText{};
            continue;
        }
        const double angle = degree * std::numbers::pi / 180;
        const double r = 10 + sign * 0.001 * (std::cos(3 * angle) + std::cos(2 * angle));
        rows << PointRowText{QString::number(r * std::cos(angle), 'g', 17),
                             QString::number(r * std::sin(angle), 'g', 17)};
    }
    type_rows(table_of(dialog), rows);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"中心 X"_qs), u"0"_qs);
    QCOMPARE(result(dialog, u"中心 Y"_qs), u"0"_qs);
    auto* plot = dialog->findChild<DeviationPlot*>();
    QVERIFY(plot->has_plot());
    QCOMPARE(plot->accessibleDescription(), u"偏差の倍率 ×1200、最大偏差: "_qs + named);
    // Ringed on the plot, and named in its picture's legend.
    QCOMPARE(plot->scene()->worst, worst_index);
    QVERIFY(QString::fromUtf8(plot->svg_document(exported_plot_size))
                .contains(u">最大偏差: "_qs + named + u"</text>"_qs));
}

void TestMultiPoint::places_follow_the_window_data() {
    QTest::addColumn<QString>("places");
    QTest::addColumn<QString>("centre_x");
    QTest::addColumn<QString>("diameter");
    // Radius 5 about (2.345, -1.5), a shaft probed with a 0.25 tip:
    // diameter 10 - 0.25.
    QTest::newRow("three places") << u"3"_qs << u"2.345"_qs << u"9.75"_qs;
    QTest::newRow("one place") << u"1"_qs << u"2.3"_qs << u"9.8"_qs;
}

void TestMultiPoint::places_follow_the_window() {
    QFETCH(QString, places);
    QFETCH(QString, centre_x);
    QFETCH(QString, diameter);
    WindowFixture f(settings_with({"7.345", "-1.5", "2.345", "3.5", "-2.655", "-1.5"}, u"0.25"_qs,
                                  u"外径計測"_qs, places));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    type_rows(table_of(dialog),
              {{"7.345", "-1.5"}, {"2.345", "3.5"}, {"-2.655", "-1.5"}, {"2.345", "-6.5"}});
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"中心 X"_qs), centre_x);
    QCOMPARE(result(dialog, u"直径"_qs), diameter);
}

void TestMultiPoint::refusals_data() {
    QTest::addColumn<QList<PointRowText>>("rows");
    QTest::addColumn<QString>("named");
    // Titled with what is wrong (a duplicated row was 直線エラーです with a
    // question's icon), with a warning's icon.
    QTest::addColumn<QString>("title");
    QTest::newRow("a row that is not a number")
        << QList<PointRowText>{{"7", "-1"}, {"2", "abc"}, {"-3", "-1"}} << u"2 行目"_qs
        << u"読み取れない行があります"_qs;
    QTest::newRow("a row with one value only")
        << QList<PointRowText>{{"7", "-1"}, {"2", "4"}, {"-3", ""}}
        << u"3 行目: X: -3　Y: (空欄)"_qs << u"読み取れない行があります"_qs;
    QTest::newRow("two points only, a blank row between")
        << QList<PointRowText>{{"7", "-1"}, {"", ""}, {"2", "4"}} << u"点の数: 2"_qs
        << u"点が足りません"_qs;
    QTest::newRow("coincident points named by their rows")
        << QList<PointRowText>{{"7", "-1"}, {"", ""}, {"2", "4"}, {"7.0", "-1"}, {"-3", "-1"}}
        << u"1、4 行目"_qs << u"同じ位置の点があります"_qs;
    QTest::newRow("every point on one line")
        << QList<PointRowText>{{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}} << u"直線"_qs
        << u"点が一直線上にあります"_qs;
}

void TestMultiPoint::refusals() {
    QFETCH(QList<PointRowText>, rows);
    QFETCH(QString, named);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    type_rows(table_of(dialog), rows);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const QString told = f.messages.shown[0].message.prompt;
    QVERIFY2(told.contains(named), qPrintable(told));
    QTEST(f.messages.shown[0].message.title, "title");
    QCOMPARE(f.messages.shown[0].message.icon, MessageIcon::warning);
    QCOMPARE(result(dialog, u"直径"_qs), QString());
    QVERIFY(!button(dialog, u"save"_qs)->isEnabled());
}

// The window's choices the dialog goes by, refused with the box named:
// 1.5 places gave every digit, -1 tens; a negative tip or a shaft smaller
// than the tip gave a diameter.
void TestMultiPoint::window_choices_refused_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("places");
    QTest::addColumn<QString>("named");
    QTest::newRow("places 1.5") << u"6"_qs << u"内径計測"_qs << u"1.5"_qs
                                << u"小数桁数「1.5」は使えません"_qs;
    QTest::newRow("places -1") << u"6"_qs << u"内径計測"_qs << u"-1"_qs
                               << u"小数桁数「-1」は使えません"_qs;
    QTest::newRow("a negative tip")
        << u"-6"_qs << u"内径計測"_qs << u"3"_qs << u"接触子直径「-6」は使えません"_qs;
    // Traced 10 across.
    QTest::newRow("a shaft smaller than the tip")
        << u"12"_qs << u"外径計測"_qs << u"3"_qs << u"直径が 0 以下になります: -2"_qs;
}

void TestMultiPoint::window_choices_refused() {
    QFETCH(QString, tip);
    QFETCH(QString, mode);
    QFETCH(QString, places);
    QFETCH(QString, named);
    WindowFixture f(settings_with(window_points, tip, mode, places));
    QVERIFY(f.load_and_show());
    f.messages.shown.clear();
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const Message told = f.messages.shown[0].message;
    QVERIFY2(told.prompt.contains(named), qPrintable(told.prompt));
    QCOMPARE(told.icon, MessageIcon::warning);
    QCOMPARE(result(dialog, u"直径"_qs), QString());
    QVERIFY(!button(dialog, u"save"_qs)->isEnabled());
}

// "7,5" typed or pasted is refused with its line and the hint to use ".".
void TestMultiPoint::decimal_commas_refused_with_a_hint() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    type_rows(table, {});
    QApplication::clipboard()->setText(u"7,5\n8,25\n9,5\n"_qs);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(table->rows().isEmpty());
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QString told = f.messages.shown[0].message.prompt;
    QVERIFY2(told.contains(u"1 行目: 7,5"_qs) &&
                 told.contains(u"小数点には「.」を使ってください"_qs),
             qPrintable(told));

    type_rows(table, {{"7,5", "-1"}, {"2", "4"}, {"-3", "-1"}});
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), size_t(2));
    told = f.messages.shown[1].message.prompt;
    QVERIFY2(told.contains(u"1 行目: X: 7,5"_qs) &&
                 told.contains(u"小数点には「.」を使ってください"_qs),
             qPrintable(told));

    // Between tabs the comma can only be a decimal comma: read, and said.
    type_rows(table, {});
    QApplication::clipboard()->setText(u"7,5\t-1\n2\t4,25\n"_qs);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(table->rows(), (QList<PointRowText>{{"7.5", "-1"}, {"2", "4.25"}}));
    QCOMPARE(f.messages.shown.size(), size_t(3));
    QVERIFY2(f.messages.shown[2].message.prompt.contains(u"「,」を小数点として読みました"_qs),
             qPrintable(f.messages.shown[2].message.prompt));
}

void TestMultiPoint::results_go_when_the_list_changes_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a cell edited") << u"edit"_qs;
    QTest::newRow("すべての行を消去") << u"clear"_qs;
    QTest::newRow("選択した行を削除") << u"remove"_qs;
    QTest::newRow("cells selected, Delete") << u"delete"_qs;
    QTest::newRow("a list pasted") << u"paste"_qs;
}

void TestMultiPoint::results_go_when_the_list_changes() {
    QFETCH(QString, change);
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(result(dialog, u"直径"_qs), u"16"_qs);
    QVERIFY(button(dialog, u"save"_qs)->isEnabled());
    if (change == u"edit") {
        table->item(0, 0)->setText(u"7.5"_qs);
    } else if (change == u"clear") {
        QTest::mouseClick(button(dialog, u"clear_rows"_qs), Qt::LeftButton);
        QVERIFY(table->rows().isEmpty());
    } else if (change == u"remove") {
        table->setCurrentCell(1, 0);
        QTest::mouseClick(button(dialog, u"remove_rows"_qs), Qt::LeftButton);
        QCOMPARE(table->rows().size(), 2);
    } else if (change == u"delete") {
        table->setFocus();
        table->selectAll();
        QTest::keyClick(table, Qt::Key_Delete);
        QVERIFY(table->rows().isEmpty());
    } else {
        table->setCurrentCell(0, 0);
        QApplication::clipboard()->setText(u"1,2\n3,4.5\n"_qs);
        const PasteAnswer answer(u"paste_replace"_qs);
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(answer.asked, 1);
    }
    QCOMPARE(result(dialog, u"直径"_qs), QString());
    QCOMPARE(result(dialog, u"点数"_qs), QString());
    QVERIFY(!dialog->findChild<DeviationPlot*>()->has_plot());
    QVERIFY(!button(dialog, u"save"_qs)->isEnabled());
    // 保存 stays off: no record of the old list is written from the new one.
    QTest::mouseClick(button(dialog, u"save"_qs), Qt::LeftButton);
    QVERIFY(!QFile::exists(record_path(f.dir.path())));
}

void TestMultiPoint::enter_presses_only_a_focused_button() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    PointTable* table = table_of(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    // On the table, and finishing a cell: no button acts (none deletes the
    // row or calculates).
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Return);
    table->editItem(table->item(1, 1));
    QTRY_VERIFY(QApplication::focusWidget() != table);
    QTest::keyClicks(QApplication::focusWidget(), u"4.0"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QList<PointRowText> typed{{"7", "-1"}, {"2", "4.0"}, {"-3", "-1"}};
    // The editor hands its text over once control is back in the loop.
    QTRY_COMPARE(table->rows(), typed);
    QCOMPARE(result(dialog, u"直径"_qs), QString());
    QVERIFY(f.messages.shown.empty());
    // On a button: pressed when the key comes up.
    QPushButton* calculate = button(dialog, u"calculate"_qs);
    calculate->setFocus();
    QTest::keyPress(calculate, Qt::Key_Return);
    QCOMPARE(result(dialog, u"直径"_qs), QString());
    QTest::keyRelease(calculate, Qt::Key_Return);
    QCOMPARE(result(dialog, u"直径"_qs), u"16"_qs);
}

void TestMultiPoint::save_prepends_one_record() {
    WindowFixture f(settings_with(window_points));
    QVERIFY(f.load_and_show());
    QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
    QVERIFY(f.saved());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    f.messages.shown.clear();
    QTest::mouseClick(button(dialog, u"save"_qs), Qt::LeftButton);
    // Pressed again while the first save runs: no second record.
    QTest::mouseClick(button(dialog, u"save"_qs), Qt::LeftButton);
    QVERIFY(f.saved());

    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].message.title, u"計測ﾃﾞｰﾀｰ保存"_qs);
    const QStringList lines = decode_cp932(read_bytes(record_path(f.dir.path()))).split(u"\r\n"_qs);
    // Time stamp, the multi-point report, an empty line, the window's own
    // record saved before, an empty line, the header, the final line end.
    QVERIFY2(QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}:\\d{2}$"_qs)
                 .match(lines.value(0))
                 .hasMatch(),
             qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), u"内径計測ﾃﾞｰﾀー  多点測定"_qs);
    QCOMPARE(lines.value(2), u"測定点数:3"_qs);
    const qsizetype gap = lines.indexOf(QString());
    QVERIFY(lines.value(gap - 1).startsWith(u"点3\t"_qs));
    QCOMPARE(lines.value(gap + 2), u"内径計測ﾃﾞｰﾀー"_qs);
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{u"Varnelo 計測ﾃﾞｰﾀｰ記録"_qs, QString()}));
    QCOMPARE(lines.count(QString()), 3);
}

// Beneath the plot: the mating circles, the roundness about them and the
// uncertainty, tip-corrected as the least-squares diameter; no verdict rows
// without limits.
void TestMultiPoint::mating_circles_and_uncertainty() {
    WindowFixture f(settings_with(window_points, u"2"_qs));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    type_rows(table_of(dialog), hexagon_rows());
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"直径"_qs), u"21"_qs);
    QCOMPARE(result(dialog, u"最大内接円"_qs), u"x 5　y -3　直径 20"_qs);
    QCOMPARE(result(dialog, u"最小外接円"_qs), u"x 5　y -3　直径 22"_qs);
    QCOMPARE(result(dialog, u"真円度 (最大内接円)"_qs), u"1"_qs);
    QCOMPARE(result(dialog, u"真円度 (最小外接円)"_qs), u"1"_qs);
    QCOMPARE(result(dialog, u"標準不確かさ (k=1)"_qs), u"x 0.41　y 0.41　直径 0.58"_qs);
    QCOMPARE(result(dialog, u"拡張不確かさ (k=2)"_qs), u"x 0.82　y 0.82　直径 1.2"_qs);
    for (const QString& caption : {u"公差"_qs, u"判定 (最小二乗円)"_qs})
        QVERIFY2(!row_shown(dialog, caption), qPrintable(caption));

    // Three points a quarter turn apart and less: no pin stays in them.
    type_rows(table_of(dialog),
              {{"10", "0"}, {"0", "10"}, {"7.0710678118654755", "7.0710678118654755"}});
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QCOMPARE(result(dialog, u"最大内接円"_qs),
             u"求められません（測定点が円周の半分以下しか覆っていません）"_qs);
    QCOMPARE(result(dialog, u"最小外接円"_qs),
             u"求められません（測定点が円周の半分以下しか覆っていません）"_qs);
    QCOMPARE(result(dialog, u"標準不確かさ (k=1)"_qs), u"測定不可（3点）"_qs);
}

// With limits: both verdicts, each in words with its figures, the colour
// behind them telling within from outside; and the record carries them.
// ISO 286-2: H7 over 18 up to 30 mm is +21/0 µm; g6 over 10 up to 18 mm is
// -6/-17 µm. The hexagon with a tip of 2: least squares 21 (bore) or 17
// (shaft), the pin 20 (bore), the ring 18 (shaft).
void TestMultiPoint::verdicts_with_limits_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<QString>("limits_shown");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("mating_caption");
    QTest::addColumn<QString>("mating_verdict");
    QTest::newRow("a bore in H7: over, and the pin on the lower limit")
        << u"内径計測"_qs << u"20"_qs << u"H7"_qs << u"20 ～ 20.021"_qs
        << u"上限超え　直径 21　偏差 +1　上限超過 0.979"_qs << u"判定 (最大内接円)"_qs
        << u"合格　直径 20　偏差 0　下限まで 0"_qs;
    QTest::newRow("a shaft in g6: both out")
        << u"外径計測"_qs << u"18"_qs << u"g6"_qs << u"17.983 ～ 17.994"_qs
        << u"下限割れ　直径 17　偏差 -1　下限不足 0.983"_qs << u"判定 (最小外接円)"_qs
        << u"上限超え　直径 18　偏差 0　上限超過 0.006"_qs;
    QTest::newRow("a bore within ±0.5, both on a limit")
        << u"内径計測"_qs << u"20.5"_qs << u"±0.5"_qs << u"20 ～ 21"_qs
        << u"合格　直径 21　偏差 +0.5　上限まで 0"_qs << u"判定 (最大内接円)"_qs
        << u"合格　直径 20　偏差 -0.5　下限まで 0"_qs;
}

void TestMultiPoint::verdicts_with_limits() {
    QFETCH(QString, mode);
    QFETCH(QString, nominal);
    QFETCH(QString, tolerance);
    QFETCH(QString, limits_shown);
    QFETCH(QString, verdict);
    QFETCH(QString, mating_caption);
    QFETCH(QString, mating_verdict);
    WindowFixture f(settings_with(window_points, u"2"_qs, mode));
    QVERIFY(f.load_and_show());
    MultiPointDialog* dialog = open_dialog(f);
    QVERIFY(dialog);
    const auto limits = std::get<ToleranceLimits>(read_tolerance(nominal, tolerance));
    // As the window opens it with its tolerance.
    dialog->open_for(
        {u"7"_qs, u"-1"_qs, u"2"_qs, u"4"_qs, u"-3"_qs, u"-1"_qs, u"2"_qs, mode, u"3"_qs}, limits);
    // The rows are there before the first calculation: the dialog does not
    // grow under the operator's hand.
    QVERIFY(row_shown(dialog, u"公差"_qs));
    // "±0.5" named by its two deviations.
    const QString named = tolerance == u"±0.5" ? u"+0.5/-0.5"_qs : tolerance;
    QVERIFY(dialog->findChild<QLabel*>(u"window_settings"_qs)->text().contains(named));
    type_rows(table_of(dialog), hexagon_rows());
    QTest::mouseClick(button(dialog, u"calculate"_qs), Qt::LeftButton);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(result(dialog, u"公差"_qs), u"%1 %2（%3）"_qs.arg(nominal, named, limits_shown));
    auto* shown = dialog->findChild<QLabel*>(u"verdict"_qs);
    auto* mating = dialog->findChild<QLabel*>(u"mating_verdict"_qs);
    QCOMPARE(shown->text(), verdict);
    QCOMPARE(mating->text(), mating_verdict);
    QCOMPARE(mating->accessibleName(), mating_caption);
    QLabel* caption = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == mating)
            caption = label;
    QVERIFY(caption);
    QCOMPARE(caption->text(), mating_caption);
    // Within and outside in colours of their own, the text white on both.
    const auto fill = [](QLabel* label) { return label->palette().color(QPalette::Window); };
    QCOMPARE(fill(shown) == fill(mating),
             verdict.startsWith(u"合格"_qs) == mating_verdict.startsWith(u"合格"_qs));
    QVERIFY(fill(shown) != dialog->palette().color(QPalette::Window));
    QCOMPARE(shown->palette().color(QPalette::WindowText), QColor(Qt::white));

    // 保存: the record carries both verdicts as the report words them.
    QTest::mouseClick(button(dialog, u"save"_qs), Qt::LeftButton);
    QVERIFY(f.saved());
    const QString record = decode_cp932(read_bytes(record_path(f.dir.path())));
    QVERIFY2(record.contains(u"判定(最小二乗円の直径):"_qs + verdict.section(u'　', 0, 0)),
             qPrintable(record));
    QVERIFY2(record.contains(u"判定(%1の直径):"_qs.arg(mating_caption.mid(4).chopped(1)) +
                             mating_verdict.section(u'　', 0, 0)),
             qPrintable(record));
}

QTEST_MAIN(TestMultiPoint)
#include "tst_multi_point.moc"
