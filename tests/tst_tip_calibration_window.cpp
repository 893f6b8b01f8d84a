// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "tests/support/key_events.h"
#include "tests/support/window_fixture.h"
#include "ui/calibration/tip_calibration_dialog.h"
#include "ui/common/key_repeat_guard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

using namespace varnelo;

namespace {

// A ring gauge's bore probed with a tip taken for 6.2: the tip's centre
// traced a circle of radius 7 about the origin. As a bore, 14 + 6.2 = 20.2.
SettingsFile gauge_probed_settings() {
    // The seven inputs fill x1, y1, x2, y2, x3, y3 and then the tip box, the order the tests read
    // back from Text1[0] to Text1[6]: (-7, 0), (7, 0) and (0, 7) all lie 7 from the origin.
    return SettingsFile().inputs({"-7", "0", "7", "0", "0", "7", "6.2"});
}

// The prompt the window shows after each save to the record file; the kept-record test expects it
// once for the measurement's save and once for the calibration's record.
const QString saved_prompt =
    QStringLiteral("計測ﾃﾞｰﾀｰをｱﾌﾟﾘ起動ﾃﾞｨﾚｸﾄﾘｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。");

// The dialog's parts, found by their names.
struct DialogParts {
    // Holds the dialog without owning it: the dialog is a child of the window's form and outlives
    // each DialogParts made for it.
    explicit DialogParts(TipCalibrationDialog* d) : dialog(d) {}
    // Every lookup goes by object name through form_control, so renaming a control in the dialog
    // breaks these tests rather than the code under test.
    template <class Part> Part* part(const char* name) const {
        return form_control<Part>(*dialog, QString::fromLatin1(name));
    }
    QLineEdit* gauge_diameter() const { return part<QLineEdit>("gauge_diameter"); }
    // Reads a label's text, so every value the dialog displays (points, traced diameter, status)
    // is compared as formatted text, not as a number.
    QString shown(const char* name) const { return part<QLabel>(name)->text(); }
    QPushButton* apply() const { return part<QPushButton>("apply"); }
    QCheckBox* check_box(const char* name) const { return part<QCheckBox>(name); }
    TipCalibrationDialog* dialog;
};

// Null until the shortcut or the menu action has created the dialog; the same dialog object is
// found again after it closes, which lets the kept-record test reopen it through an old
// DialogParts.
TipCalibrationDialog* open_dialog(const WindowFixture& f) {
    return f.form->findChild<TipCalibrationDialog*>();
}

// Ctrl+Shift+K, as the operator types it into the focused control.
void press_shortcut() {
    // Sent to whichever widget holds the focus, so the shortcut has to work from any control, as
    // the data-driven shortcut test checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K,
                    Qt::ControlModifier | Qt::ShiftModifier);
}

// The record file is CP932 with CRLF line ends, so splitting leaves an empty last element after
// the final line end; the line counts below include it.
QStringList record_lines(const WindowFixture& f) {
    return decode_cp932(read_bytes(record_path(f.dir.path()))).split(QStringLiteral("\r\n"));
}

// Anchored at both ends, so a line matches only if it is nothing but the stamp; the hour may have
// one or two digits.
const QRegularExpression
    time_stamp(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d{1,2}:\\d\\d:\\d\\d$"));

} // namespace

class TipCalibrationWindowTest : public QObject {
    Q_OBJECT
  private:
    // The window with the gauge's points, the dialog opened by the
    // shortcut from the tip box.
    std::unique_ptr<WindowFixture> window_with_dialog() {
        // Returns null on any failed step instead of using QVERIFY, whose bare return cannot
        // compile in a function that returns a value; callers then fail on QVERIFY(f).
        auto f = std::make_unique<WindowFixture>(gauge_probed_settings());
        if (!f->load_and_show())
            return nullptr;
        f->ui.Text1[6]->setFocus();
        press_shortcut();
        // Checks that the dialog exists before waiting on it, since qWaitForWindowActive must not
        // be handed a null window.
        if (!open_dialog(*f) || !QTest::qWaitForWindowActive(open_dialog(*f)))
            return nullptr;
        return f;
    }

  private slots:
    void tip_box_menu_offers_the_calibration_after_its_editing_commands() {
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        QLineEdit* tip = f.ui.Text1[6];
        tip->setFocus();
        // A keyboard-reason request, as the menu key sends it, placed at (5, 5) inside the tip box
        // and mapped to global coordinates.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  tip->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tip, &request);
        QMenu* menu = nullptr;
        // The popup appears only after events have run, so the test polls for it; the assignment
        // inside the condition keeps the menu found.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        const QList<QAction*> actions = menu->actions();
        // First the editing commands of any line edit, then a separator.
        QLineEdit plain;
        const std::unique_ptr<QMenu> standard(plain.createStandardContextMenu());
        QStringList expected;
        for (const QAction* action : standard->actions())
            expected << action->text();
        QStringList offered;
        for (const QAction* action : actions.mid(0, expected.size()))
            offered << action->text();
        QCOMPARE(offered, expected);
        // The editing commands, then exactly one separator and the calibration action: two more
        // entries than the standard menu.
        QCOMPARE(actions.size(), expected.size() + 2);
        QCOMPARE(actions.last()->objectName(), QStringLiteral("calibrate_tip"));
        QCOMPARE(actions.last()->text(), QStringLiteral("接触子直径の校正(&K)..."));
        QCOMPARE(actions.last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
        QVERIFY(actions[actions.size() - 2]->isSeparator());

        // The popup is closed first so that it is gone when the modal dialog opens from the
        // triggered action.
        menu->close();
        actions.last()->trigger();
        QVERIFY(open_dialog(f));
        // The dialog is shown after events run, hence the polling; existence is checked first so
        // the poll never dereferences null.
        QTRY_VERIFY(open_dialog(f)->isVisible());
        QVERIFY(open_dialog(f)->isModal());
    }

    void shortcut_opens_the_calibration_from_any_control_data() {
        QTest::addColumn<QString>("focused");
        // Rows name controls by object name, the names f.control looks up.
        QTest::newRow("from x1") << QStringLiteral("Text1(0)");
        QTest::newRow("from the tip box") << QStringLiteral("Text1(6)");
        QTest::newRow("from the calculate button") << QStringLiteral("Command1");
        QTest::newRow("from the report") << QStringLiteral("Text2");
    }
    void shortcut_opens_the_calibration_from_any_control() {
        QFETCH(QString, focused);
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        f.control<QWidget>(focused)->setFocus();
        // Waits until the focus has really moved, since a key sent earlier would go to the
        // previously focused widget.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
        press_shortcut();
        QVERIFY(open_dialog(f));
        QVERIFY(QTest::qWaitForWindowActive(open_dialog(f)));
        // It shows the window's points as typed and the tip in the box.
        const DialogParts d(open_dialog(f));
        const QStringList points{d.shown("x1"), d.shown("y1"), d.shown("x2"),
                                 d.shown("y2"), d.shown("x3"), d.shown("y3")};
        // The points are shown exactly as typed in the window, not reformatted.
        QCOMPARE(points, QStringList({"-7", "0", "7", "0", "0", "7"}));
        QCOMPARE(d.shown("current_tip"), QStringLiteral("6.2"));
        // The gauge diameter field starts with the focus, so typing goes straight into it.
        QCOMPARE(d.dialog->focusWidget(), d.gauge_diameter());
    }

    // The tip box then holds the gauge's effective tip, and the gauge
    // measures its certified size: a ring as a bore, a plug as a shaft, the
    // window's mode switched to the gauge's and the dialog saying so first.
    void apply_puts_the_effective_tip_into_the_box_and_recalculates_data() {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("plug");
        QTest::addColumn<QString>("gauge");
        // For the ring row, traced 14, effective 20 - 14 = 6 and difference 6 - 6.2 = -0.2, the
        // effective tip minus the tip typed.
        QTest::addColumn<QStringList>("shown"); // traced, effective, difference
        // Compared with the window's results after applying; the third entry is the measured size,
        // 20 for each ring and 10 for each plug.
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("mode_after");
        // 20 - 14 = 6; 14 + 6 = 20.
        QTest::newRow("ring 20 about the origin")
            << QStringList({"-7", "0", "7", "0", "0", "7"}) << QStringLiteral("6.2")
            << QStringLiteral("内径計測") << false << QStringLiteral("20")
            << QStringList({"14", "6", "-0.2"}) << QStringList({"0", "0", "20", "0", "7"})
            << QStringLiteral("内径計測");
        // The manual pages' example: radius 7.012 about (0.004, -0.003).
        QTest::newRow("manual page example")
            << QStringList({"7.016", "-0.003", "-4.2032", "5.6066", "0.004", "-7.015"})
            << QStringLiteral("6") << QStringLiteral("内径計測") << false
            << QStringLiteral("20.000") << QStringList({"14.024", "5.976", "-0.024"})
            << QStringList({"0.004", "-0.003", "20", "0", "-7.012"}) << QStringLiteral("内径計測");
        // A 10 mm plug traced at radius 7.988: 15.976 - 10 = 5.976, and the
        // plug is 15.976 - 5.976 = 10, not the bore 21.952.
        QTest::newRow("plug 10 while the window measures bores")
            << QStringList({"-7.988", "0", "7.988", "0", "0", "7.988"}) << QStringLiteral("6")
            << QStringLiteral("内径計測") << true << QStringLiteral("10")
            << QStringList({"15.976", "5.976", "-0.024"})
            << QStringList({"0", "0", "10", "0", "7.988"}) << QStringLiteral("外径計測");
        // The window already measures shafts, so the mode stays and the status must not announce a
        // switch.
        QTest::newRow("plug 10 while the window measures shafts")
            << QStringList({"-7.988", "0", "7.988", "0", "0", "7.988"}) << QStringLiteral("6")
            << QStringLiteral("外径計測") << true << QStringLiteral("10")
            << QStringList({"15.976", "5.976", "-0.024"})
            << QStringList({"0", "0", "10", "0", "7.988"}) << QStringLiteral("外径計測");
        // A ring while the window measures shafts: the mode switches to bores.
        QTest::newRow("ring 20 while the window measures shafts")
            << QStringList({"-7", "0", "7", "0", "0", "7"}) << QStringLiteral("6.2")
            << QStringLiteral("外径計測") << false << QStringLiteral("20")
            << QStringList({"14", "6", "-0.2"}) << QStringList({"0", "0", "20", "0", "7"})
            << QStringLiteral("内径計測");
    }
    void apply_puts_the_effective_tip_into_the_box_and_recalculates() {
        QFETCH(QStringList, points);
        QFETCH(QString, tip);
        QFETCH(QString, mode);
        QFETCH(bool, plug);
        QFETCH(QString, gauge);
        QFETCH(QStringList, shown);
        QFETCH(QString, mode_after);
        // The mode column sets the window's mode before loading, and the combo box is checked to
        // hold it.
        WindowFixture f(gauge_probed_settings().mode(mode));
        QVERIFY(f.load_and_show());
        QCOMPARE(f.ui.Combo2->currentText(), mode);
        // The row's points replace those from the settings.
        for (int i = 0; i < 6; ++i)
            f.ui.Text1[size_t(i)]->setText(points[i]);
        f.ui.Text1[6]->setText(tip);
        f.ui.Text1[6]->setFocus();
        press_shortcut();
        const DialogParts d(open_dialog(f));
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        if (plug)
            d.part<QRadioButton>("gauge_plug")->click();
        // Typed key by key; the dialog recomputes as the text changes, since the labels are
        // compared without any further action.
        QTest::keyClicks(d.gauge_diameter(), gauge);
        QCOMPARE(QStringList({d.shown("traced"), d.shown("effective_tip"), d.shown("difference")}),
                 shown);
        // Before 適用, the dialog says whether the mode will change.
        const QString switching = QStringLiteral("測定モードを「%1」に切り替えて").arg(mode_after);
        // The status mentions the switch exactly when the mode will change; on failure the status
        // text is printed.
        QVERIFY2(d.shown("status").contains(switching) == (mode != mode_after),
                 qPrintable(d.shown("status")));

        QTest::mouseClick(d.apply(), Qt::LeftButton);
        QTRY_VERIFY(!d.dialog->isVisible());
        // The tip box receives the effective tip in the same text the dialog showed.
        QCOMPARE(f.ui.Text1[6]->text(), shown[1]);
        QCOMPARE(f.ui.Combo2->currentText(), mode_after);
        QTEST(f.results(), "results");
        QVERIFY(
            f.ui.Text2->toPlainText().contains(QStringLiteral("計測子  径:%1\n").arg(shown[1])));
        QVERIFY(f.ui.Text2->toPlainText().startsWith(mode_after + QStringLiteral("ﾃﾞｰﾀー")));
        // With keep_record unticked, applying shows no message and writes no record file.
        QVERIFY(f.messages.shown.empty());
        QVERIFY(!QFileInfo::exists(record_path(f.dir.path())));
    }

    void cancel_and_escape_change_nothing_data() {
        QTest::addColumn<bool>("by_escape");
        QTest::newRow("the cancel button") << false;
        QTest::newRow("the Esc key") << true;
    }
    void cancel_and_escape_change_nothing() {
        QFETCH(bool, by_escape);
        const auto f = window_with_dialog();
        QVERIFY(f);
        // Snapshots taken before anything is typed in the dialog, for comparison after it closes.
        const QString report = f->ui.Text2->toPlainText();
        const QStringList results = f->results();
        const DialogParts d(open_dialog(*f));
        QTest::keyClicks(d.gauge_diameter(), QStringLiteral("20"));
        // Ticked so that the record file's absence proves that closing without applying drops the
        // record too.
        d.check_box("keep_record")->setChecked(true);
        if (by_escape)
            QTest::keyClick(d.gauge_diameter(), Qt::Key_Escape);
        else
            QTest::mouseClick(d.part<QPushButton>("cancel"), Qt::LeftButton);
        QTRY_VERIFY(!d.dialog->isVisible());
        QCOMPARE(f->ui.Text1[6]->text(), QStringLiteral("6.2"));
        QCOMPARE(f->results(), results);
        QCOMPARE(f->ui.Text2->toPlainText(), report);
        QVERIFY(!QFileInfo::exists(record_path(f->dir.path())));
        QVERIFY(f->messages.shown.empty());
    }

    // A measurement saved earlier stays below the calibration's record.
    void kept_record_goes_on_top_of_the_record_file() {
        const auto f = window_with_dialog();
        QVERIFY(f);
        const DialogParts d(open_dialog(*f));
        // Ticked and cancelled: the next opening starts unticked again.
        d.check_box("keep_record")->setChecked(true);
        // Rejecting closes the dialog as cancel does, leaving keep_record ticked on the closed
        // dialog.
        d.dialog->reject();
        // Saves the measurement to the record file first, so the calibration's record must go
        // above an existing block.
        QTest::mouseClick(f->ui.Command5, Qt::LeftButton);
        QVERIFY(f->saved());
        // The stamp, six report lines, the blank line, the header and what
        // follows the last line end.
        QCOMPARE(record_lines(*f).size(), 10);

        // The offscreen platform leaves the closed dialog the active window
        // once events have run (as they do while the save runs): no window
        // system hands the activation back.
        QApplication::setActiveWindow(f->window);
        QTRY_COMPARE(QApplication::activeWindow(), f->window);
        f->ui.Text1[6]->setFocus();
        press_shortcut();
        // The same dialog object opens again, so the old DialogParts still reaches its controls.
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        // The tick from the cancelled opening is not carried over.
        QVERIFY(!d.check_box("keep_record")->isChecked());
        QTest::keyClicks(d.gauge_diameter(), QStringLiteral("20"));
        d.check_box("keep_record")->setChecked(true);
        QTest::mouseClick(d.apply(), Qt::LeftButton);

        // One prompt per save: the measurement's and then the calibration's record.
        QTRY_COMPARE(f->messages.prompts(), QStringList({saved_prompt, saved_prompt}));
        const QStringList lines = record_lines(*f);
        QVERIFY2(time_stamp.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        // The calibration's block: the title, the gauge and its diameter, the three points, the
        // traced diameter and effective tip, the tip before calibrating, then a blank line.
        QCOMPARE(lines.mid(1, 8), QStringList({
                                      QStringLiteral("接触子直径校正ﾃﾞｰﾀー"),
                                      QStringLiteral("ゲージ  リングゲージ\t    径:20"),
                                      QStringLiteral("計測値  x1:-7\t    y1:0"),
                                      QStringLiteral("計測値  x2:7\t    y2:0"),
                                      QStringLiteral("計測値  x3:0\t    y3:7"),
                                      QStringLiteral("校正結果\t軌跡径:14\t有効接触子直径:6"),
                                      QStringLiteral("校正前の接触子直径:6.2"),
                                      QString(),
                                  }));
        // The earlier block follows unchanged at elements 9 to 18: stamp, six report lines, blank
        // line, header at 17 and the empty element after the last line end, 9 + 10 = 19 in all.
        QVERIFY2(time_stamp.match(lines[9]).hasMatch(), qPrintable(lines[9]));
        QCOMPARE(lines[10], QStringLiteral("内径計測ﾃﾞｰﾀー"));
        QCOMPARE(lines.size(), 19);
        QCOMPARE(lines[17], QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録"));
    }

    // 20 - 14 = 6 against 6.7 typed: more than a tenth away.
    void large_change_applies_only_once_confirmed() {
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        f.ui.Text1[6]->setText(QStringLiteral("6.7"));
        f.ui.Text1[6]->setFocus();
        press_shortcut();
        const DialogParts d(open_dialog(f));
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        QTest::keyClicks(d.gauge_diameter(), QStringLiteral("20"));
        // 6 - 6.7 = -0.7.
        QCOMPARE(d.shown("difference"), QStringLiteral("-0.7"));
        QVERIFY(d.shown("status").contains(QStringLiteral("10 % を超えています")));
        QCheckBox* confirmed = d.check_box("caution_confirmed");
        QVERIFY(confirmed->isVisible());
        // Apply stays disabled until the caution is confirmed, and Return does not apply either:
        // the dialog stays open.
        QVERIFY(!d.apply()->isEnabled());
        QTest::keyClick(d.gauge_diameter(), Qt::Key_Return);
        QVERIFY(d.dialog->isVisible());

        confirmed->setChecked(true);
        QVERIFY(d.apply()->isEnabled());
        // Another gauge diameter is another value: confirmed anew.
        QTest::keyClick(d.gauge_diameter(), Qt::Key_0);
        QVERIFY(!confirmed->isChecked());
        QVERIFY(!d.apply()->isEnabled());
        // 200 is refused, t stays beside the reason: the clue to the typo.
        QVERIFY(d.shown("status").contains(QStringLiteral("半分を超えています")));
        // The traced diameter stays shown while the value is refused.
        QCOMPARE(d.shown("traced"), QStringLiteral("14"));
        // Back to 20: still unconfirmed after the change, so it is ticked again before applying,
        // and the tip becomes 6.
        QTest::keyClick(d.gauge_diameter(), Qt::Key_Backspace);
        confirmed->setChecked(true);
        QTest::mouseClick(d.apply(), Qt::LeftButton);
        QTRY_VERIFY(!d.dialog->isVisible());
        QCOMPARE(f.ui.Text1[6]->text(), QStringLiteral("6"));
    }

    void refused_points_are_told_and_nothing_applies_data() {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("points on one line")
            << QStringList({"0", "0", "1", "1", "2", "2"})
            << QStringLiteral(
                   "3点が一直線上にあるか、2点が同じ位置にあるため、円を計算できません。\n"
                   "測定点を確認してください。");
        QTest::newRow("a point missing")
            << QStringList({"-7", "0", "7", "0", "0", ""})
            << QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです");
    }
    void refused_points_are_told_and_nothing_applies() {
        QFETCH(QStringList, points);
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        for (int i = 0; i < 6; ++i)
            f.ui.Text1[size_t(i)]->setText(points[i]);
        f.ui.Text1[6]->setFocus();
        press_shortcut();
        const DialogParts d(open_dialog(f));
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        QTest::keyClicks(d.gauge_diameter(), QStringLiteral("20"));
        // The status must equal the prompt exactly, line break included.
        QTEST(d.shown("status"), "prompt");
        // No effective tip is shown while the points are refused.
        QCOMPARE(d.shown("effective_tip"), QString());
        QVERIFY(!d.apply()->isEnabled());
        QTest::keyClick(d.gauge_diameter(), Qt::Key_Return);
        QVERIFY(d.dialog->isVisible());
        // The tip box keeps the value from the settings.
        QCOMPARE(f.ui.Text1[6]->text(), QStringLiteral("6.2"));
    }

    // While a save waits for the lock the window takes no input; the
    // shortcut, delivered to its action, opens nothing either.
    void shortcut_opens_nothing_while_a_save_waits() {
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        // Another holder takes the records lock before the save starts, so the save set off by
        // Command5 has to wait for it.
        auto other = std::make_unique<LockedDirectory>(f.files);
        QVERIFY(!other->open(f.dir.path(), StoredFile::records));
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        f.ui.Text1[6]->setFocus();
        press_shortcut();
        // Either the dialog was never created or it stays hidden.
        QVERIFY(!open_dialog(f) || !open_dialog(f)->isVisible());
        // Releasing the lock lets the waiting save finish, and its prompt then appears exactly
        // once.
        other.reset();
        QTRY_COMPARE(f.messages.prompts(), QStringList({saved_prompt}));
    }

    // The record's confirmation comes up over the tip box, and Enter's
    // press closes it: the key's release in the box is no Enter there.
    void enter_released_without_its_press_leaves_the_focus() {
        WindowFixture f(gauge_probed_settings());
        QVERIFY(f.load_and_show());
        QLineEdit* tip = f.ui.Text1[6];
        tip->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tip);
        // A release with no press in the box is ignored: the focus stays.
        QTest::keyRelease(tip, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tip);
        // A full press and release in the tip box moves the focus to x1.
        QTest::keyClick(tip, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
    }

    // Enter held in the dialog as X11 delivers it: the press, release and
    // press pairs with one time stamp each (the first ones not marked as
    // repeats), then the real release. The dialog applies once, when the key
    // comes up, and the window under it never sees the key.
    void held_enter_applies_once_data() {
        QTest::addColumn<bool>("pressed_here");
        // The dialog sees the first press as well as the release.
        QTest::newRow("pressed in the dialog") << true;
        // The key went down before the dialog had it, so the dialog gets repeats and the release
        // but no first press of its own.
        QTest::newRow("already down when the dialog came up") << false;
    }
    void held_enter_applies_once() {
        QFETCH(bool, pressed_here);
        const auto f = window_with_dialog();
        QVERIFY(f);
        bool physically_down = true;
        // The guard asks this lambda whether the key is physically down; the flag is captured by
        // reference, so lowering it before the release changes what the guard sees.
        KeyRepeatGuard guard([&](NativeKey) { return std::optional<bool>(physically_down); });
        // Installed on the application so it sees every key event before the dialog and the window
        // do.
        qApp->installEventFilter(&guard);
        const DialogParts d(open_dialog(*f));
        QTest::keyClicks(d.gauge_diameter(), QStringLiteral("20"));
        d.check_box("keep_record")->setChecked(true);
        QWindow* window = d.dialog->windowHandle();

        // Returns the last time stamp used, so the real release can come 30 after it.
        const quint64 time = hold_key(window, Qt::Key_Return, 1000, 40, pressed_here);
        // Still open while the key is held: nothing applies on the presses or repeats.
        QVERIFY(d.dialog->isVisible());
        physically_down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, time + 30);
        // Only a release whose press reached the dialog applies and closes it; otherwise the
        // dialog stays open.
        QCOMPARE(d.dialog->isVisible(), !pressed_here);
        QVERIFY(f->saved());
        const QByteArray record = read_bytes(record_path(f->dir.path()));
        // The calibration's title appears once when applied, never twice despite the repeats, and
        // not at all otherwise.
        QCOMPARE(decode_cp932(record).count(QStringLiteral("接触子直径校正")),
                 pressed_here ? 1 : 0);
        QCOMPARE(f->ui.Text1[6]->text(),
                 pressed_here ? QStringLiteral("6") : QStringLiteral("6.2"));
        // The one message is the save prompt, shown only when the calibration applied.
        QCOMPARE(f->messages.shown.size(), size_t(pressed_here ? 1 : 0));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TipCalibrationWindowTest)
#include "tst_tip_calibration_window.moc"
