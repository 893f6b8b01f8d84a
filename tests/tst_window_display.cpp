// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// What the operator sees in the window: whole numbers, lists that stay on
// the entry they show, readable colours under a dark desktop theme, buttons
// that Enter presses, and the designed texts.
#include "storage/cp932_codec.h"
#include "storage/settings_file.h"
#include "tests/support/palettes.h"
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"
#include "ui/common/message_presenter.h"
#include "ui/window/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>

using namespace varnelo;

namespace {

// Points on circles whose centres and radii were chosen by hand: the results
// are known without running the calculation.
// Centre (-349.5112, -349.5112), radius 250.1234; point 3 at (-0.6 r, -0.8 r).
const QStringList machine_points{"-99.3878",   "-349.5112",  "-349.5112", "-99.3878",
                                 "-499.58524", "-549.60992", "6"};
// Centre (-123456.7891, -234567.8912), radius 100000.5; point 3 as above.
const QStringList six_digit_points{"-23456.2891",
                                   "-234567.8912",
                                   "-123456.7891",
                                   "-134567.3912",
                                   "-183457.0891",
                                   "-314568.2912",
                                   "6"};
// Centre (5, 5), radius √50.
const QStringList small_circle{"0", "0", "10", "0", "0", "10", "6"};

// Settings of a last session that left the offsets shown.
SettingsFile settings(const QStringList& inputs, const QString& mode, const QString& font_size,
                      const QString& places) {
    // The result always carries the same toggle caption; a test that needs the other one chains
    // caption() on it, as the dark-palette test of plain controls does.
    return SettingsFile().inputs(inputs).mode(mode).font_size(font_size).places(places).caption(
        u"新x3y3座標非表示"_qs);
}

// Default inputs give an easy check: the points (0,0), (10,0) and (0,10) lie on the circle of
// centre (5,5) and radius √50, so the diameter is 14.1421356…. Inner mode adds the tip diameter 6,
// giving 20.142 at 3 places. Outer mode takes it off, giving 8.142.
SettingsFile small_circle_settings(const QString& mode = u"内径計測"_qs,
                                   const QString& places = u"3"_qs) {
    return settings(small_circle, mode, u"36"_qs, places);
}

// Each step is an angle delta of 120, one standard wheel notch; a negative count scrolls
// downwards. The pixel delta is empty, so only the angle counts.
void turn_wheel(QWidget* widget, int steps) {
    const QPointF centre = QRectF(widget->rect()).center();
    // sendEvent delivers synchronously, so the list's reaction, or lack of one, is visible as soon
    // as this returns.
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

// Every test builds its own WindowFixture, so no window state carries from one test to the next.
// Tests that change the application palette restore it with a scope guard.
class WindowDisplayTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row names the settings, the five result texts expected, and whether at least one label
    // must shrink its font below the chosen size to fit.
    void results_are_drawn_whole_data() {
        QTest::addColumn<SettingsFile>("file");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("shrinks");
        // The fourth and fifth results are point 3 minus the centre: -0.6 × 250.1234 = -150.07404,
        // shown as -150.074 at 4 places, and -0.8 × 250.1234 = -200.09872, shown as -200.0987.
        // Outer mode gives a diameter of 500.2468 − 6 = 494.2468.
        const QStringList machine{"-349.5112", "-349.5112", "494.2468", "-150.074", "-200.0987"};
        QTest::newRow("machine coordinates, 4 places, 50 points")
            << settings(machine_points, u"外径計測"_qs, u"50"_qs, u"4"_qs) << machine << true;
        // Here the inner mode adds the tip: 2 × 100000.5 + 6 = 200007. The offsets are -0.6 r =
        // -60000.3 and -0.8 r = -80000.4.
        QTest::newRow("six-digit coordinates, 4 places, 36 points")
            << settings(six_digit_points, u"内径計測"_qs, u"36"_qs, u"4"_qs)
            << QStringList{"-123456.7891", "-234567.8912", "200007", "-60000.3", "-80000.4"}
            << true;
        // A size no label can hold must still end in whole, readable results rather than clipped
        // ones.
        QTest::newRow("absurd size from a hand-edited settings file")
            << settings(machine_points, u"外径計測"_qs, u"1e30"_qs, u"4"_qs) << machine << true;
        QTest::newRow("short results keep the chosen size")
            << small_circle_settings() << QStringList{"5", "5", "20.142", "-5", "5"} << false;
    }
    void results_are_drawn_whole() {
        QFETCH(SettingsFile, file);
        QFETCH(QStringList, results);
        QFETCH(bool, shrinks);
        WindowFixture w(file);
        QVERIFY(w.load_and_show());
        const qreal chosen = qreal(float(file.lines()[8].toDouble()));
        // These are in the same order as the results column: centre x, centre y, diameter, then
        // the two offsets.
        const ResultLabel* labels[] = {w.ui.Label5, w.ui.Label6, w.ui.Label7, w.ui.Label15[0],
                                       w.ui.Label15[1]};
        bool any_shrunk = false;
        for (size_t i = 0; i < std::size(labels); ++i) {
            const ResultLabel* label = labels[i];
            QCOMPARE(label->text(), results[qsizetype(i)]);
            const QFontMetricsF drawn(label->font(), label);
            // Whole means the full text advance fits the contents width and the ascent fits the
            // contents height, measured with the font the label actually draws with.
            QVERIFY2(drawn.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->objectName()));
            QVERIFY2(drawn.ascent() <= label->contentsRect().height(),
                     qPrintable(label->objectName()));
            QCOMPARE(label->chosen_point_size(), chosen);
            // Shrinking is checked across all five labels: a row with shrinks set passes if at
            // least one label is smaller. A row without it requires every label to keep the chosen
            // size.
            any_shrunk = any_shrunk || label->font().pointSizeF() < chosen;
            if (!shrinks)
                QCOMPARE(label->font().pointSizeF(), chosen);
        }
        QCOMPARE(any_shrunk, shrinks);
        // Label12 repeats the settings text verbatim, so even "1e30" shows as typed.
        QCOMPARE(w.ui.Label12->text(), file.lines()[8]); // the chosen size, not the drawn one
    }

    // The result label is not a Tab stop, yet it can still be selected with the mouse and copied
    // with Ctrl+C.
    void results_can_be_selected_and_copied() {
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        ResultLabel* diameter = w.ui.Label7;
        QCOMPARE(diameter->text(), u"20.142"_qs);
        QVERIFY(!(diameter->focusPolicy() & Qt::TabFocus));
        // The drag runs at a third of the height, from the left edge to the right edge, so it
        // crosses every character. The clipboard is cleared first so that an old copy cannot pass
        // the check.
        const int middle = diameter->height() / 3;
        QTest::mousePress(diameter, Qt::LeftButton, {}, QPoint(1, middle));
        QTest::mouseMove(diameter, QPoint(diameter->width() - 1, middle));
        QTest::mouseRelease(diameter, Qt::LeftButton, {}, QPoint(diameter->width() - 1, middle));
        QCOMPARE(diameter->selectedText(), u"20.142"_qs);
        QApplication::clipboard()->clear();
        QTest::keyClick(diameter, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"20.142"_qs);
    }

    // The long mode name, the long places text and the long x1 each overflow their box. The cursor
    // rectangle sitting within the left quarter shows that the text is scrolled to its start.
    void restored_inputs_show_their_start() {
        WindowFixture w(small_circle_settings(u"外径計測と書き添えた長い測定モードの名前"_qs,
                                              u"3.000000000000000000000000000000001"_qs)
                            .input(0, u"-352.12345678901234567890"_qs));
        QVERIFY(w.load_and_show());
        for (QLineEdit* box : {w.ui.Text1[0], w.ui.Combo2->lineEdit(), w.ui.Combo1->lineEdit()}) {
            QCOMPARE(box->cursorPosition(), 0);
            // The text is scrolled to its start: the cursor stands at the left edge.
            QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <
                    box->width() / 4);
        }
    }

    // Places entries are 0 to 9 and mode entries are inner then outer. A text that matches no
    // entry exactly, such as one with a trailing space or "03", keeps its text and gives index -1.
    void list_entry_follows_restored_text_data() {
        QTest::addColumn<QString>("places");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("places_entry");
        QTest::addColumn<int>("mode_entry");
        QTest::newRow("defaults") << "3" << u"内径計測"_qs << 3 << 0;
        QTest::newRow("last entries") << "9" << u"外径計測"_qs << 9 << 1;
        QTest::newRow("texts matching no entry") << "abc" << u"内径計測 "_qs << -1 << -1;
        QTest::newRow("numeric but not an entry") << "03" << u"外径"_qs << -1 << -1;
    }
    void list_entry_follows_restored_text() {
        QFETCH(QString, places);
        QFETCH(QString, mode);
        QFETCH(int, places_entry);
        QFETCH(int, mode_entry);
        WindowFixture w(small_circle_settings(mode, places));
        QVERIFY(w.load_and_show());
        QCOMPARE(w.ui.Combo1->currentText(), places);
        QCOMPARE(w.ui.Combo1->currentIndex(), places_entry);
        QCOMPARE(w.ui.Combo2->currentText(), mode);
        QCOMPARE(w.ui.Combo2->currentIndex(), mode_entry);
    }

    // The entry index tracks the text on every keystroke: "7" gives 7, "72" gives none, and
    // Backspace returns to 7. Only a pick from the open list recalculates: entry 5 turns
    // 20.1421356… into 20.14214.
    void list_entry_follows_typing_and_picks() {
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        EditableList* places = w.ui.Combo1;
        QLineEdit* typed = places->lineEdit();
        typed->selectAll();
        QTest::keyClicks(typed, u"7"_qs);
        QCOMPARE(places->currentIndex(), 7);
        QTest::keyClicks(typed, u"2"_qs);
        QCOMPARE(places->currentText(), u"72"_qs); // no entry: the typed text stays
        QCOMPARE(places->currentIndex(), -1);
        QCOMPARE(typed->cursorPosition(), 2);
        QTest::keyClick(typed, Qt::Key_Backspace);
        QCOMPARE(places->currentIndex(), 7);
        QCOMPARE(w.ui.Label7->text(), u"20.142"_qs); // typing does not calculate

        places->showPopup();
        QAbstractItemView* view = places->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QCOMPARE(view->currentIndex().row(), 7); // the open list starts on the entry shown
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(5, 0)).center());
        QTRY_COMPARE(places->currentIndex(), 5);
        QCOMPARE(w.ui.Label7->text(), u"20.14214"_qs);
    }

    // Arrow keys step from the entry the list shows and recalculate at once. Down on the last mode
    // entry stays there and does not wrap round to the first.
    void keys_step_from_the_entry_shown_data() {
        QTest::addColumn<QString>("places");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("on_places");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("diameter");
        // 2·√50 = 14.1421356…; the tip diameter 6 is added inside, taken off outside.
        QTest::newRow("places 3, Down gives 4")
            << "3" << u"内径計測"_qs << true << int(Qt::Key_Down) << "4"
            << "20.1421";
        // Two places round 20.1421356… to 20.14.
        QTest::newRow("places 3, Up gives 2")
            << "3" << u"内径計測"_qs << true << int(Qt::Key_Up) << "2"
            << "20.14";
        QTest::newRow("outer mode, Up gives inner")
            << "3" << u"外径計測"_qs << false << int(Qt::Key_Up) << u"内径計測"_qs << "20.142";
        QTest::newRow("outer mode, Down stays on the last entry")
            << "3" << u"外径計測"_qs << false << int(Qt::Key_Down) << u"外径計測"_qs << "8.142";
    }
    void keys_step_from_the_entry_shown() {
        QFETCH(QString, places);
        QFETCH(QString, mode);
        QFETCH(bool, on_places);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(QString, diameter);
        WindowFixture w(small_circle_settings(mode, places));
        QVERIFY(w.load_and_show());
        EditableList* list = on_places ? w.ui.Combo1 : w.ui.Combo2;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(list->currentText(), shown);
        QCOMPARE(w.ui.Label7->text(), diameter);
    }

    // Return on the open list, with the current entry already highlighted, closes it without
    // changing the mode, so the outer diameter stays at 8.142.
    void enter_in_the_open_list_keeps_the_entry_shown() {
        WindowFixture w(small_circle_settings(u"外径計測"_qs));
        QVERIFY(w.load_and_show());
        EditableList* mode = w.ui.Combo2;
        mode->showPopup();
        QAbstractItemView* view = mode->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->window()->isVisible());
        QCOMPARE(mode->currentText(), u"外径計測"_qs);
        QCOMPARE(w.ui.Label7->text(), u"8.142"_qs);
    }

    // At load, the focus sits on the first input box. The wheel over the unfocused list must
    // neither change the list nor take the focus. Once the list holds the focus, one step down
    // moves from inner to outer and the diameter becomes 8.142.
    void wheel_changes_only_a_focused_list() {
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        EditableList* mode = w.ui.Combo2;
        QTRY_COMPARE(QApplication::focusWidget(), w.ui.Text1[0]);
        // Under the mouse the wheel would first give a list with wheel focus
        // the focus, and with it the right to change.
        QCOMPARE(mode->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus);
        turn_wheel(mode, -1);
        QCOMPARE(mode->currentText(), u"内径計測"_qs);
        QCOMPARE(w.ui.Label7->text(), u"20.142"_qs);
        QCOMPARE(QApplication::focusWidget(), w.ui.Text1[0]);

        mode->setFocus();
        QTRY_VERIFY(mode->hasFocus());
        turn_wheel(mode, -1);
        QCOMPARE(mode->currentText(), u"外径計測"_qs);
        QCOMPARE(w.ui.Label7->text(), u"8.142"_qs);
    }

    // Each row gives a control, the palette roles of its background and its text, and the fixed
    // background it must keep. The seven input boxes, three results, two offsets, three labels and
    // the toggle are covered.
    void fixed_colours_stay_readable_under_a_dark_palette_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("back_role");
        QTest::addColumn<int>("text_role");
        QTest::addColumn<QColor>("back");
        const QColor light_cyan(192, 255, 255), yellow(255, 255, 0), light_orange(255, 224, 192),
            light_yellow(255, 255, 192);
        for (int i = 0; i < 7; ++i) {
            const QString name = u"Text1(%1)"_qs.arg(i);
            QTest::newRow(qPrintable(name))
                << name << int(QPalette::Base) << int(QPalette::Text) << light_cyan;
        }
        for (const char* name : {"Label5", "Label6", "Label7"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(QPalette::Window)
                                << int(QPalette::WindowText) << yellow;
        for (const char* name : {"Label15(0)", "Label15(1)"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(QPalette::Window)
                                << int(QPalette::WindowText) << light_orange;
        for (const char* name : {"Label11", "Label12", "Label13"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(QPalette::Window)
                                << int(QPalette::WindowText) << light_yellow;
        QTest::newRow("Command7 on cyan") << u"Command7"_qs << int(QPalette::Button)
                                          << int(QPalette::ButtonText) << QColor(0, 255, 255);
    }
    // The background must stay fixed under the dark palette. The text in both the active and
    // inactive groups must reach a contrast of at least 4.5 to 1 against it, the usual threshold
    // for normal text.
    void fixed_colours_stay_readable_under_a_dark_palette() {
        QFETCH(QString, name);
        QFETCH(int, back_role);
        QFETCH(int, text_role);
        QFETCH(QColor, back);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark_palette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        const QWidget* control = w.control<QWidget>(name);
        QVERIFY(control);
        const QPalette& palette = control->palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::ColorRole(back_role)), back);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor text = palette.color(group, QPalette::ColorRole(text_role));
            QVERIFY2(contrast(text, back) >= 4.5, qPrintable(text.name()));
        }
    }

    // Controls with no fixed colour take the dark palette's light text. With the other caption,
    // the toggle's face is the dark button colour 53,53,53 instead of cyan.
    void controls_without_a_fixed_colour_follow_a_dark_palette() {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark_palette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        // The toggle shows the button face.
        WindowFixture w(small_circle_settings().caption(u"新x3y3座標表示"_qs));
        QVERIFY(w.load_and_show());
        const QColor light_text(238, 238, 236);
        for (const char* name : {"Label1", "Label14", "Label16"})
            QCOMPARE(w.control<QWidget>(QString::fromLatin1(name))
                         ->palette()
                         .color(QPalette::WindowText),
                     light_text);
        QCOMPARE(w.ui.Text2->palette().color(QPalette::Text), light_text);
        for (const char* name : {"Command1", "Command7"})
            QCOMPARE(w.control<QWidget>(QString::fromLatin1(name))
                         ->palette()
                         .color(QPalette::ButtonText),
                     light_text);
        QCOMPARE(w.ui.Command7->palette().color(QPalette::Button), QColor(53, 53, 53));
    }

    // With the default caption, the toggle is cyan. Samples 4 pixels inside each edge, scaled by
    // the device pixel ratio, must all be that exact colour, with no gradient or bevel.
    void offset_toggle_is_drawn_flat_in_its_colour() {
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        QCOMPARE(w.ui.Command7->palette().color(QPalette::Button), QColor(0, 255, 255));
        const QImage drawn = w.ui.Command7->grab().toImage();
        // Inside its edge the face is one flat colour, away from the caption.
        for (const QPoint& p :
             {QPoint(4, 4), QPoint(4, drawn.height() / 2), QPoint(4, drawn.height() - 5),
              QPoint(drawn.width() / 2, 4), QPoint(drawn.width() / 2, drawn.height() - 5)})
            QCOMPARE(drawn.pixelColor(p * drawn.devicePixelRatio()), QColor(0, 255, 255));
    }

    // One row for each of Command1 to Command7.
    void enter_presses_the_focused_button_data() {
        QTest::addColumn<QString>("name");
        for (int i = 1; i <= 7; ++i) {
            const QString name = u"Command%1"_qs.arg(i);
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    // Return and keypad Enter each count one click. A key press marked as auto-repeat adds none.
    // The last check shows the clicks came from the focused button itself, since it is neither
    // default nor auto-default.
    void enter_presses_the_focused_button() {
        QFETCH(QString, name);
        WindowFixture w(small_circle_settings());
        QVERIFY(w.load_and_show());
        QPushButton* button = w.control<QPushButton>(name);
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The save buttons take no input until their save is through.
        QTest::keyClick(button, Qt::Key_Return);
        QVERIFY(w.saved());
        QCOMPARE(clicked.count(), 1);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(w.saved());
        QCOMPARE(clicked.count(), 2);
        // Holding Enter down presses once, not again with every repeat.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_qs, true);
        QApplication::sendEvent(button, &repeat);
        QVERIFY(w.saved());
        QCOMPARE(clicked.count(), 2);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    // Block 5 of the report is the result line. It must lay out as one line within the viewport
    // less both document margins, or it would wrap.
    void report_result_line_fits_the_box() {
        // The inputs of the usual measurement: tab stops 80 pixels apart cut
        // the result line at "直径:26.0".
        WindowFixture w(settings({"10.012", "0.004", "-0.017", "-9.988", "-9.991", "0.021", "6"},
                                 u"内径計測"_qs, u"36"_qs, u"3"_qs));
        QVERIFY(w.load_and_show());
        QPlainTextEdit* report = w.ui.Text2;
        const QTextBlock result_line = report->document()->findBlockByNumber(5);
        QCOMPARE(result_line.text(), u"中心計算結果\tx:0.011\ty:0.013\t直径:26.003"_qs);
        const qreal margins = 2 * report->document()->documentMargin();
        QVERIFY(result_line.layout()->lineAt(0).naturalTextWidth() <=
                report->viewport()->width() - margins);
    }

    // Every control with a caption shows it as designed.
    void designed_texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        for (const window_design::Control& c : window_design::controls()) {
            if (!c.caption.isEmpty())
                QTest::newRow(qPrintable(c.name)) << c.name << c.caption;
        }
    }
    // The fixture is never loaded or shown, so each control still holds its design-time text. A
    // control of none of the kinds listed leaves the shown text empty and fails the comparison.
    void designed_texts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        WindowFixture w(small_circle_settings()); // design time: before the settings are applied
        const QWidget* control = w.control<QWidget>(name);
        QVERIFY(control);
        QString shown;
        if (auto* label = qobject_cast<const QLabel*>(control))
            shown = label->text();
        else if (auto* button = qobject_cast<const QPushButton*>(control))
            shown = button->text();
        else if (auto* frame = qobject_cast<const QGroupBox*>(control))
            shown = frame->title();
        else if (auto* box = qobject_cast<const QLineEdit*>(control))
            shown = box->text();
        else if (auto* list = qobject_cast<const QComboBox*>(control))
            shown = list->currentText();
        QCOMPARE(shown, text);
    }

    // The title is checked before loading, that is, at design time. Saving with Command5 and then
    // pressing Command1 with x1 cleared records two messages in this order, each with its caption
    // and icon.
    void designed_window_title_list_entries_and_messages() {
        WindowFixture w(settings(small_circle, u"内径計測"_qs, u"36"_qs, u"3"_qs));
        QCOMPARE(w.window->windowTitle(), window_design::window_title);
        QVERIFY(w.load_and_show());
        QStringList entries;
        for (int i = 0; i < w.ui.Combo2->count(); ++i)
            entries << w.ui.Combo2->itemText(i);
        QCOMPARE(entries, (QStringList{u"内径計測"_qs, u"外径計測"_qs}));

        QTest::mouseClick(w.ui.Command5, Qt::LeftButton);
        QVERIFY(w.saved());
        w.ui.Text1[0]->clear();
        QTest::mouseClick(w.ui.Command1, Qt::LeftButton);
        QCOMPARE(
            w.messages.messages(),
            (QList<Message>{
                {u"計測ﾃﾞｰﾀｰをｱﾌﾟﾘ起動ﾃﾞｨﾚｸﾄﾘｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。"_qs,
                 u"計測ﾃﾞｰﾀｰ保存"_qs, MessageIcon::none},
                {u"x1y1 x2y2 x3y3 の値を入力してくださいです"_qs, QString(), MessageIcon::none}}));
    }

    // Accessible names exist before loading; only the seven input boxes and five results are
    // counted. After loading, the diameter label's description carries its result text.
    void screen_readers_name_every_number() {
        WindowFixture w(small_circle_settings());
        int named = 0;
        for (const window_design::Control& c : window_design::controls()) {
            if (c.kind != window_design::Kind::input && c.kind != window_design::Kind::result)
                continue;
            QCOMPARE(w.control<QWidget>(c.name)->accessibleName(), c.spoken);
            ++named;
        }
        QCOMPARE(named, 12); // the seven input boxes and the five results
        QVERIFY(w.load_and_show());
        QCOMPARE(w.ui.Label7->accessibleDescription(), u"20.142"_qs);
    }
};

// QTEST_MAIN makes the application and runs each private slot in turn. A slot with a matching
// _data slot runs once for every row it adds.
QTEST_MAIN(WindowDisplayTest)
#include "tst_window_display.moc"
