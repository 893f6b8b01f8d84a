// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The tolerance in the main window: set from the diameter's context menu or
// its shortcut, judged in the verdict strip after every calculation, written
// at the end of a saved record, remembered in its own file, and cleared
// back to the designed window.
//
// The points are worked out by hand: on a circle of radius r about the
// origin at 0°, 90° and 180°, measured as a bore with the 6 mm tip, the
// window shows D = 2r + 6 at 3 places. r = 7.0085 gives 20.017, 7.0105
// gives 20.021, 7.0115 gives 20.023 and 6.999 gives 19.998.
#include "core/tolerance/tolerance_report.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "storage/tolerance_file.h"
#include "tests/support/palettes.h"
#include "tests/support/tolerance_limits_of.h"
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"
#include "ui/multipoint/multi_point_dialog.h"
#include "ui/saving/storage_messages.h"
#include "ui/tolerance/tolerance_dialog.h"
#include "ui/tolerance/tolerance_strip.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace varnelo;

namespace {

QStringList bore_points(const QString& radius) {
    return {radius, u"0"_qs, u"0"_qs, radius, u'-' + radius, u"0"_qs};
}

SettingsFile bore_of(const QString& radius) {
    return SettingsFile().points(bore_points(radius)).tip(u"6"_qs).places(u"3"_qs);
}

// A window whose last run left `limits` in the tolerance file.
[[nodiscard]] bool remember(const WindowFixture& f, const ToleranceLimits& limits) {
    return write_bytes(tolerance_path(f.dir.path()), tolerance_content(limits));
}

ToleranceDialog* dialog_of(const WindowFixture& f) {
    return f.form->findChild<ToleranceDialog*>();
}
ToleranceStrip* strip_of(const WindowFixture& f) {
    return f.form->findChild<ToleranceStrip*>();
}
QString strip_text(const WindowFixture& f, const char* name) {
    return form_control<QLabel>(*strip_of(f), QString::fromLatin1(name))->text();
}

// Ctrl+Shift+T, as the operator types it into the focused control.
void press_shortcut() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T,
                    Qt::ControlModifier | Qt::ShiftModifier);
}

ToleranceDialog* open_dialog(const WindowFixture& f) {
    press_shortcut();
    ToleranceDialog* dialog = dialog_of(f);
    if (!dialog || !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    return dialog;
}

// Types the two boxes and lets Enter go in the tolerance box.
void type_tolerance(ToleranceDialog* dialog, const QString& nominal, const QString& tolerance) {
    auto* nominal_box = form_control<QLineEdit>(*dialog, u"nominal"_qs);
    auto* tolerance_box = form_control<QLineEdit>(*dialog, u"tolerance"_qs);
    nominal_box->selectAll();
    QTest::keyClicks(nominal_box, nominal);
    tolerance_box->setFocus();
    tolerance_box->selectAll();
    QTest::keyClicks(tolerance_box, tolerance);
    QTest::keyClick(tolerance_box, Qt::Key_Return);
}

// The first record of the record file, its lines as bytes: the time stamp,
// the report and whatever follows it, up to the empty line.
QList<QByteArray> first_record(const WindowFixture& f) {
    const QByteArray bytes = read_bytes(record_path(f.dir.path()));
    return bytes.left(bytes.indexOf("\r\n\r\n")).split('\n');
}

// Every widget of the form but the dialogs over it, with where it is.
QStringList form_children(const WindowFixture& f) {
    QStringList children;
    for (const QWidget* child : f.form->findChildren<QWidget*>()) {
        if (child->isWindow() || child->window() != f.form->window())
            continue;
        children << u"%1 %2 %3,%4 %5x%6 %7"_qs
                        .arg(QString::fromLatin1(child->metaObject()->className()),
                             child->objectName())
                        .arg(child->x())
                        .arg(child->y())
                        .arg(child->width())
                        .arg(child->height())
                        .arg(child->isVisibleTo(f.form));
    }
    return children;
}

// "合格", "上限超え", "下限割れ" as Python's cp932 codec encodes the record's
// last line: 公差判定 TAB 呼び寸法:20 TAB 公差:H7 TAB 下限:20.000 TAB
// 上限:20.021 TAB 判定:…
const QByteArray h7_line_start = QByteArray::fromHex(
    "8cf68db794bb92e8098cc482d190a196403a3230098cf68db73a48370989ba8cc03a32302e303030098fe38cc03a"
    "32302e3032310994bb92e83a");

} // namespace

class ToleranceWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The diameter, which had no menu, offers the command; the other
    // results still have none.
    void diameter_menu_offers_the_tolerance() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        auto* centre = f.ui.Label5;
        QContextMenuEvent ask_centre(QContextMenuEvent::Mouse, QPoint(5, 5),
                                     centre->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(centre, &ask_centre);
        QVERIFY(!ask_centre.isAccepted());
        QVERIFY(!QApplication::activePopupWidget());

        auto* diameter = f.ui.Label7;
        QContextMenuEvent ask(QContextMenuEvent::Mouse, QPoint(5, 5),
                              diameter->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(diameter, &ask);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.last()->objectName(), u"set_tolerance"_qs);
        QCOMPARE(actions.last()->text(), u"公差の設定(&T)..."_qs);
        QCOMPARE(actions.last()->shortcut(), QKeySequence(u"Ctrl+Shift+T"_qs));
        menu->close();
        actions.last()->trigger();
        QVERIFY(dialog_of(f));
        QTRY_VERIFY(dialog_of(f)->isVisible());
        QVERIFY(dialog_of(f)->isModal());
    }

    void shortcut_opens_the_dialog_from_any_control_data() {
        QTest::addColumn<QString>("focused");
        QTest::newRow("from x1") << u"Text1(0)"_qs;
        QTest::newRow("from the calculate button") << u"Command1"_qs;
        QTest::newRow("from the report") << u"Text2"_qs;
        QTest::newRow("from the places") << u"Combo1"_qs;
    }
    void shortcut_opens_the_dialog_from_any_control() {
        QFETCH(QString, focused);
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        f.control<QWidget>(focused)->setFocus();
        QTRY_VERIFY(f.control<QWidget>(focused)->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == f.control<QWidget>(focused));
        ToleranceDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        // Empty boxes while none is set, the nominal size's first; nothing
        // to clear.
        QCOMPARE(dialog->focusWidget(), form_control<QLineEdit>(*dialog, u"nominal"_qs));
        QCOMPARE(form_control<QLineEdit>(*dialog, u"nominal"_qs)->text(), QString());
        QCOMPARE(form_control<QLineEdit>(*dialog, u"tolerance"_qs)->text(), QString());
        QVERIFY(!form_control<QPushButton>(*dialog, u"clear"_qs)->isVisibleTo(dialog));
        // Every field is named for a screen reader.
        for (const char* name : {"nominal", "tolerance", "limits"})
            QVERIFY(!form_control<QWidget>(*dialog, QString::fromLatin1(name))
                         ->accessibleName()
                         .isEmpty());
    }

    // The worked example: a bore showing D 20.017, H7 at 20.
    void h7_at_20_judges_a_bore_of_20_017_within() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        QCOMPARE(f.ui.Label7->text(), u"20.017"_qs);
        QVERIFY(!strip_of(f));
        QVERIFY(!f.form->tolerance());
        f.ui.Command1->setFocus();
        ToleranceDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        auto* nominal = form_control<QLineEdit>(*dialog, u"nominal"_qs);
        QTest::keyClicks(nominal, u"20"_qs);
        auto* tolerance = form_control<QLineEdit>(*dialog, u"tolerance"_qs);
        tolerance->setFocus();
        QTest::keyClicks(tolerance, u"H7"_qs);
        // The limits show as they are typed.
        QCOMPARE(form_control<QLabel>(*dialog, u"limits"_qs)->text(), u"20.000 ～ 20.021"_qs);
        QTest::keyClick(tolerance, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(f.saved());
        QVERIFY(f.messages.shown.empty());

        QCOMPARE(f.form->tolerance(), limits_of(u"20"_qs, u"H7"_qs));
        QVERIFY(strip_of(f));
        QVERIFY(strip_of(f)->isVisible());
        QCOMPARE(strip_text(f, "tolerance_verdict"), u"合格"_qs);
        QCOMPARE(strip_text(f, "tolerance_limits"), u"φ20 H7: 20.000～20.021"_qs);
        QCOMPARE(strip_text(f, "tolerance_deviation"), u"差 +0.017　上限まで 0.004"_qs);
        QCOMPARE(strip_text(f, "tolerance_arc"), QString());
        // Told to a screen reader too.
        const auto* verdict = form_control<QLabel>(*strip_of(f), u"tolerance_verdict"_qs);
        QCOMPARE(verdict->accessibleName(), u"判定"_qs);
        QCOMPARE(verdict->accessibleDescription(), u"合格"_qs);
        QCOMPARE(verdict->palette().color(QPalette::Window), QColor(176, 240, 176));
        // Remembered at once.
        const auto read = read_tolerance_file(f.files, f.dir.path());
        QVERIFY(read.limits);
        QCOMPARE(*read.limits, limits_of(u"20"_qs, u"H7"_qs));
    }

    // After each 計算実行 the strip judges the diameter now shown.
    void verdict_follows_every_calculation_data() {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("20.023: above") << "7.0115"
                                       << "20.023"
                                       << "上限超え"
                                       << "差 +0.023　上限を 0.002 超え" << qRgb(255, 184, 184);
        QTest::newRow("20.021 on the upper limit: within")
            << "7.0105"
            << "20.021"
            << "合格"
            << "差 +0.021　上限まで 0.000" << qRgb(176, 240, 176);
        QTest::newRow("19.998: below") << "6.999"
                                       << "19.998"
                                       << "下限割れ"
                                       << "差 -0.002　下限を 0.002 割れ" << qRgb(255, 216, 144);
    }
    void verdict_follows_every_calculation() {
        QFETCH(QString, radius);
        QFETCH(QString, diameter);
        QFETCH(QString, verdict);
        QFETCH(QString, deviation);
        QFETCH(QRgb, colour);
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        QCOMPARE(strip_text(f, "tolerance_verdict"), u"合格"_qs);
        const QStringList points = bore_points(radius);
        for (int i = 0; i < 6; ++i)
            f.ui.Text1[size_t(i)]->setText(points[i]);
        // Typing alone judges nothing yet.
        QCOMPARE(strip_text(f, "tolerance_verdict"), u"合格"_qs);
        QTest::mouseClick(f.ui.Command1, Qt::LeftButton);
        QCOMPARE(f.ui.Label7->text(), diameter);
        QCOMPARE(strip_text(f, "tolerance_verdict"), verdict);
        QCOMPARE(strip_text(f, "tolerance_deviation"), deviation);
        QCOMPARE(form_control<QLabel>(*strip_of(f), u"tolerance_verdict"_qs)
                     ->palette()
                     .color(QPalette::Window),
                 QColor(colour));
        QVERIFY(f.messages.shown.empty());
    }

    // Choosing other places calculates again: the diameter, and the limits
    // with it, are written with as many.
    void places_follow_the_window() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        const int four = f.ui.Combo1->findText(u"4"_qs);
        QVERIFY(four >= 0);
        f.ui.Combo1->setCurrentIndex(four);
        emit f.ui.Combo1->activated(four);
        QCOMPARE(f.ui.Label7->text(), u"20.017"_qs);
        QCOMPARE(strip_text(f, "tolerance_limits"), u"φ20 H7: 20.0000～20.0210"_qs);
        QCOMPARE(strip_text(f, "tolerance_deviation"), u"差 +0.0170　上限まで 0.0040"_qs);
        // Fewer places than the limits have judge nothing: at 1 place the
        // bore shows as 20, which a bore of 20.04 would show as too.
        const int one = f.ui.Combo1->findText(u"1"_qs);
        QVERIFY(one >= 0);
        f.ui.Combo1->setCurrentIndex(one);
        emit f.ui.Combo1->activated(one);
        QCOMPARE(f.ui.Label7->text(), u"20"_qs);
        QCOMPARE(strip_text(f, "tolerance_verdict"), u"判定不可"_qs);
        QCOMPARE(strip_text(f, "tolerance_deviation"), u"小数桁数を 3 以上にすると判定します"_qs);
    }

    // Nothing calculated: the strip gives the limits and no verdict, on the
    // theme's own colours.
    void without_a_result_the_verdict_is_empty() {
        WindowFixture f(SettingsFile().points({"", "", "", "", "", ""}));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        QCOMPARE(f.ui.Label7->text(), QString());
        QVERIFY(strip_of(f));
        QCOMPARE(strip_text(f, "tolerance_verdict"), QString());
        QCOMPARE(strip_text(f, "tolerance_deviation"), QString());
        QCOMPARE(strip_text(f, "tolerance_limits"), u"φ20 H7: 20.000～20.021"_qs);
        const QPalette& palette =
            form_control<QLabel>(*strip_of(f), u"tolerance_verdict"_qs)->palette();
        QCOMPARE(palette.color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    }

    // The strip lies below the results; what is below it moves down by its
    // height and the form grows by as much. Cleared, the window is the
    // designed one again: every control where the design puts it, the Tab
    // round, the children, the size and every pixel.
    void clearing_restores_the_designed_window() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        f.ui.Command1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Command1);
        const QStringList designed_children = form_children(f);
        const QImage designed_pixels = f.form->grab().toImage();
        const QSize designed_window = f.window->size();

        ToleranceDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        type_tolerance(dialog, u"20"_qs, u"H7"_qs);
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(f.saved());
        QCOMPARE(strip_of(f)->geometry(), QRect(32, 412, 417, 64));
        QCOMPARE(f.form->size(), QSize(473, 761 + 64));
        QCOMPARE(f.ui.Command2->geometry(), QRect(32, 496 + 64, 417, 49));
        QCOMPARE(f.ui.Text2->geometry(), QRect(32, 592 + 64, 409, 153));
        QCOMPARE(f.ui.Label7->geometry(), QRect(72, 344, 217, 65));
        QCOMPARE(f.window->widget(), f.form);

        // The offscreen platform gives the window back its activation only
        // when asked.
        f.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f.window);
        f.ui.Command1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Command1);
        dialog = open_dialog(f);
        QVERIFY(dialog);
        // The tolerance set shows in the boxes, and may be cleared.
        QCOMPARE(form_control<QLineEdit>(*dialog, u"nominal"_qs)->text(), u"20"_qs);
        QCOMPARE(form_control<QLineEdit>(*dialog, u"tolerance"_qs)->text(), u"H7"_qs);
        auto* clear = form_control<QPushButton>(*dialog, u"clear"_qs);
        QVERIFY(clear->isVisible());
        clear->setFocus();
        QTest::keyClick(clear, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(f.saved());
        QVERIFY(f.messages.shown.empty());

        QVERIFY(!f.form->tolerance());
        QVERIFY(!strip_of(f));
        QVERIFY(!QFileInfo::exists(tolerance_path(f.dir.path())));
        for (const window_design::Control& c : window_design::controls())
            QCOMPARE(f.control<QWidget>(c.name)->geometry(), window_design::pixels(c.twips));
        QCOMPARE(f.form->size(), window_design::pixels(window_design::form_twips));
        QCOMPARE(f.window->size(), designed_window);
        f.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f.window);
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Command1);
        QCOMPARE(form_children(f), designed_children);
        QCOMPARE(f.form->grab().toImage(), designed_pixels);
        // The Tab round as designed.
        QStringList round;
        f.ui.Text1[0]->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        for (int stop = 0; stop < 17; ++stop) {
            QWidget* focused = QApplication::focusWidget();
            while (focused && focused->parentWidget() != f.form &&
                   focused->parentWidget() != f.ui.Frame2)
                focused = focused->parentWidget();
            round << focused->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        QStringList designed_round(17);
        for (const window_design::Control& c : window_design::controls()) {
            if (c.tab_index != window_design::no_tab_stop)
                designed_round[c.tab_index] = c.name;
        }
        QCOMPARE(round, designed_round);
    }

    void refused_input_is_told_with_its_reason_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("mend"); // the box the focus goes back to
        QTest::newRow("an unknown class") << "20"
                                          << "H77"
                                          << "tolerance";
        QTest::newRow("a nominal size that is no number") << "2O"
                                                          << "H7"
                                                          << "nominal";
        QTest::newRow("a size beyond the table") << "600"
                                                 << "H7"
                                                 << "tolerance";
        QTest::newRow("lower above upper") << "20"
                                           << "-0.02/0"
                                           << "tolerance";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "nominal";
    }
    void refused_input_is_told_with_its_reason() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, mend);
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        ToleranceDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        type_tolerance(dialog, nominal, tolerance);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        const Message& told = f.messages.shown[0].message;
        const auto read = read_tolerance(nominal, tolerance);
        QVERIFY(std::holds_alternative<ToleranceRefusal>(read));
        QCOMPARE(told.prompt, std::get<ToleranceRefusal>(read).reason);
        QCOMPARE(told.title, u"公差の設定"_qs);
        QCOMPARE(told.icon, MessageIcon::warning);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget(), form_control<QLineEdit>(*dialog, mend));
        QVERIFY(!f.form->tolerance());
        QVERIFY(!strip_of(f));
        QVERIFY(!QFileInfo::exists(tolerance_path(f.dir.path())));
        dialog->reject();
    }

    void cancel_changes_nothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("キャンセル") << false;
    }
    void cancel_changes_nothing() {
        QFETCH(bool, escape);
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        const QByteArray remembered = read_bytes(tolerance_path(f.dir.path()));
        ToleranceDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        auto* tolerance = form_control<QLineEdit>(*dialog, u"tolerance"_qs);
        tolerance->setFocus();
        tolerance->selectAll();
        QTest::keyClicks(tolerance, u"g6"_qs);
        if (escape)
            QTest::keyClick(tolerance, Qt::Key_Escape);
        else
            QTest::mouseClick(form_control<QPushButton>(*dialog, u"cancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(f.form->tolerance(), limits_of(u"20"_qs, u"H7"_qs));
        QCOMPARE(strip_text(f, "tolerance_limits"), u"φ20 H7: 20.000～20.021"_qs);
        QCOMPARE(read_bytes(tolerance_path(f.dir.path())), remembered);
    }

    // 計測ﾃﾞｰﾀｰ保存 with a tolerance: the report, then one line with the
    // limits and the verdict, byte for byte.
    void record_ends_with_the_tolerance_line_data() {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QByteArray>("verdict");
        QTest::newRow("20.017: 合格") << "7.0085" << QByteArray::fromHex("8d878a69");
        QTest::newRow("20.023: 上限超え") << "7.0115" << QByteArray::fromHex("8fe38cc092b482a6");
    }
    void record_ends_with_the_tolerance_line() {
        QFETCH(QString, radius);
        QFETCH(QByteArray, verdict);
        WindowFixture f(bore_of(radius));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QList<QByteArray> lines = first_record(f);
        // Time stamp, six report lines (the offsets hidden), the
        // tolerance's line.
        QCOMPARE(lines.size(), 8);
        for (QByteArray& line : lines)
            line.chop(line.endsWith('\r') ? 1 : 0);
        QVERIFY(lines[6].startsWith(encode_cp932(u"中心計算結果"_qs)));
        QCOMPARE(lines[7], h7_line_start + verdict);
        // Nothing after it but the empty line and the header of a new file.
        QVERIFY(read_bytes(record_path(f.dir.path()))
                    .endsWith(h7_line_start + verdict + "\r\n\r\n" +
                              encode_cp932(u"Varnelo 計測ﾃﾞｰﾀｰ記録"_qs) + "\r\n"));
    }

    // Without a tolerance the record is the report alone, as it always was.
    void record_without_a_tolerance_is_the_report_alone() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(f.load_and_show());
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        QString report = f.ui.Text2->toPlainText();
        report.replace(u'\n', u"\r\n"_qs);
        const QByteArray bytes = read_bytes(record_path(f.dir.path()));
        const qsizetype first_line_end = bytes.indexOf("\r\n");
        QCOMPARE(bytes.mid(first_line_end + 2), encode_cp932(report) + "\r\n\r\n" +
                                                    encode_cp932(u"Varnelo 計測ﾃﾞｰﾀｰ記録"_qs) +
                                                    "\r\n");
    }

    // Set in one run, there in the next; the settings file keeps its
    // thirteen lines.
    void tolerance_is_remembered_between_runs() {
        QByteArray remembered;
        {
            WindowFixture f(bore_of(u"7.0085"_qs));
            QVERIFY(f.load_and_show());
            ToleranceDialog* dialog = open_dialog(f);
            QVERIFY(dialog);
            type_tolerance(dialog, u"20"_qs, u"-0.007/-0.020"_qs);
            QTRY_VERIFY(!dialog->isVisible());
            QVERIFY(f.saved());
            QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
            QVERIFY(f.saved());
            const QByteArray settings = read_bytes(settings_path(f.dir.path()));
            QCOMPARE(settings.count("\r\n"), 13);
            QVERIFY(!settings.contains("0.007"));
            remembered = read_bytes(tolerance_path(f.dir.path()));
        }
        WindowFixture next(bore_of(u"7.0085"_qs));
        QVERIFY(write_bytes(tolerance_path(next.dir.path()), remembered));
        QVERIFY(next.load_and_show());
        QVERIFY(next.messages.shown.empty());
        QCOMPARE(next.form->tolerance(), limits_of(u"20"_qs, u"-0.007/-0.02"_qs));
        QCOMPARE(strip_text(next, "tolerance_verdict"), u"上限超え"_qs);
        QCOMPARE(strip_text(next, "tolerance_limits"), u"φ20 -0.007/-0.02: 19.980～19.993"_qs);
    }

    // A tolerance file that cannot be used starts the window without a
    // tolerance, as designed, and says so once; the file stays.
    // 多点測定 opened from the window judges against the window's
    // tolerance: the window's three points give the same 20.017, 合格.
    void multi_point_judges_against_the_window_tolerance() {
        WindowFixture f(bore_of(u"7.0085"_qs));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        QTest::keyClick(f.ui.Text1[0], Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        auto* dialog = f.form->findChild<MultiPointDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"calculate"_qs), Qt::LeftButton);
        QVERIFY(f.messages.shown.empty());
        const QString verdict = dialog->findChild<QLabel*>(u"verdict"_qs)->text();
        QVERIFY2(verdict.startsWith(u"合格　直径 20.017"_qs), qPrintable(verdict));
    }

    void unusable_file_starts_without_a_tolerance_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("damaged") << false << QByteArray("\x81\x40garbage\r\n");
        QTest::newRow("a folder in its place") << true << QByteArray();
    }
    void unusable_file_starts_without_a_tolerance() {
        QFETCH(bool, folder);
        QFETCH(QByteArray, bytes);
        WindowFixture f(bore_of(u"7.0085"_qs));
        const QString path = tolerance_path(f.dir.path());
        if (folder)
            QVERIFY(QDir(f.dir.path()).mkdir(QFileInfo(path).fileName()));
        else
            QVERIFY(write_bytes(path, bytes));
        QVERIFY(f.load_and_show());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        const Message& told = f.messages.shown[0].message;
        QCOMPARE(told.icon, MessageIcon::warning);
        QVERIFY2(told.prompt.contains(u"公差なしで起動します"_qs), qPrintable(told.prompt));
        QVERIFY(told.prompt.contains(QDir::toNativeSeparators(path)));
        if (!folder)
            QCOMPARE(told, tolerance_damaged_message(path));
        QVERIFY(!f.form->tolerance());
        QVERIFY(!strip_of(f));
        QCOMPARE(f.form->size(), window_design::pixels(window_design::form_twips));
        QCOMPARE(f.ui.Label7->text(), u"20.017"_qs);
        // Once: calculating again tells nothing more.
        QTest::mouseClick(f.ui.Command1, Qt::LeftButton);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        if (!folder)
            QCOMPARE(read_bytes(path), bytes);
        else
            QVERIFY(QFileInfo(path).isDir());
    }

    // The verdict is told in words on a colour of its own with dark text,
    // and the rest of the strip in the theme's colours: readable either way.
    void strip_is_readable_in_light_and_dark_palettes_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("radius");
        for (bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("%s, within", theme) << dark << "7.0085";
            QTest::addRow("%s, above", theme) << dark << "7.0115";
            QTest::addRow("%s, below", theme) << dark << "6.999";
            QTest::addRow("%s, no result", theme) << dark << "";
        }
    }
    void strip_is_readable_in_light_and_dark_palettes() {
        QFETCH(bool, dark);
        QFETCH(QString, radius);
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(dark_palette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        WindowFixture f(radius.isEmpty() ? SettingsFile().points({"", "", "", "", "", ""})
                                         : bore_of(radius));
        QVERIFY(remember(f, limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        const QLabel* verdict = form_control<QLabel>(*strip_of(f), u"tolerance_verdict"_qs);
        QVERIFY(verdict->autoFillBackground());
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette& palette = verdict->palette();
            const double ratio = contrast(palette.color(group, QPalette::WindowText),
                                          palette.color(group, QPalette::Window));
            QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
            for (const char* name : {"tolerance_limits", "tolerance_deviation", "tolerance_arc"}) {
                const QLabel* label = form_control<QLabel>(*strip_of(f), QString::fromLatin1(name));
                QVERIFY(!label->autoFillBackground());
                const double on_form = contrast(label->palette().color(group, QPalette::WindowText),
                                                f.form->palette().color(group, QPalette::Window));
                QVERIFY2(on_form >= 4.5, qPrintable(QString::number(on_form)));
            }
        }
        if (!radius.isEmpty()) {
            QVERIFY(!verdict->text().isEmpty());
            QCOMPARE(verdict->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        }
    }

    // Three points on less than half the circle: the strip says so, with how
    // far one micrometre at one point can move the diameter. The 3-4-5
    // points about the origin: 3.0 µm by hand (tst_tolerance_report).
    void three_points_on_a_short_arc_are_told_data() {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("arc");
        QTest::newRow("3-4-5, less than half")
            << QStringList{"3", "4", "5", "0", "3", "-4"}
            << "3点が半周未満: 1µm の誤差で直径が最大 3.0µm 変化";
        QTest::newRow("a semicircle exactly") << bore_points(u"7.0085"_qs) << "";
        QTest::newRow("spread round") << QStringList{"5", "0", "-3", "4", "-3", "-4"} << "";
    }
    void three_points_on_a_short_arc_are_told() {
        QFETCH(QStringList, points);
        QFETCH(QString, arc);
        WindowFixture f(SettingsFile().points(points).tip(u"6"_qs).places(u"3"_qs));
        QVERIFY(remember(f, limits_of(u"16"_qs, u"H7"_qs)));
        QVERIFY(f.load_and_show());
        const QLabel* shown = form_control<QLabel>(*strip_of(f), u"tolerance_arc"_qs);
        QCOMPARE(shown->text(), arc);
        if (!arc.isEmpty()) {
            QVERIFY(shown->accessibleDescription().contains(u"253.7°"_qs));
            QVERIFY(shown->accessibleDescription().contains(u"最大 3.0µm"_qs));
        }
    }
};

QTEST_MAIN(ToleranceWindowTest)
#include "tst_tolerance_window.moc"
