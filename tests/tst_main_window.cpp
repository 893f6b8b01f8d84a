// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "desktop/text_editor.h"
#include "platform/process_launcher.h"
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"
#include "ui/common/key_repeat_guard.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/report_box.h"
#include "ui/window/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

using namespace varnelo;

namespace {

// Drives the measuring window through WindowFixture: each test builds a fixture, usually from
// SettingsFile contents, calls load_and_show, then clicks or types with QTest and checks the
// result labels, the report in Text2, the messages the fixture records, the launcher's starts and
// the bytes of the settings and record files. The constants and helpers in the anonymous namespace
// name the two Command7 captions and reduce the four offset labels to one comparable string. The
// save-while-locked test goes through save_while_another_holds_the_lock and measures again while
// the event loop stalls, so that a slow machine does not decide its timing.
const QString shown_caption = QStringLiteral("新x3y3座標非表示");
// The caption that goes with hidden offsets and the palette's own button colour; shown_caption
// goes with shown offsets and a cyan face, as start_with_settings and the toggle test check.
const QString hidden_caption = QStringLiteral("新x3y3座標表示");
// The prompt, with an empty title, that a start gives when the settings leave the points empty.
const QString missing_prompt = QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです");

// Command7's caption as designed, before any settings are applied.
QString design_caption() {
    // The design row's caption is what Command7 shows when the settings give no caption the window
    // keeps, as with the "capital X" row and the "nothing" caption below.
    return window_design::control(QStringLiteral("Command7")).caption;
}

// Settings as the operator's last session left them: the circle, with the
// offsets shown.
SettingsFile circle_settings() {
    // The default SettingsFile inputs are 0,0 10,0 0,10 and 6 (the exit test rewrites only the
    // first), so this is that circle with the shown caption added.
    return SettingsFile().caption(shown_caption);
}

// The Button role is the face colour the tests compare, either QColor(0, 255, 255) or the
// application palette's own.
QColor button_colour(QPushButton* button) {
    return button->palette().color(QPalette::Button);
}

// Sentinels of offsets(); any disagreement comes back as "mixed " plus the bit string, so a failed
// compare shows which labels differ.
const QString all_offsets_shown = QStringLiteral("shown");
const QString all_offsets_hidden = QStringLiteral("hidden");

// The four offset labels show and hide together: all_offsets_shown or
// all_offsets_hidden, or which of them is visible when they disagree.
QString offsets(const WindowFixture& f) {
    // The list order fixes the bit order: "mixed 1100" means both Label15 are shown and Label16
    // and Label17 are hidden.
    const QList<QWidget*> labels{f.ui.Label15[0], f.ui.Label15[1], f.ui.Label16, f.ui.Label17};
    QString visible;
    for (QWidget* label : labels)
        visible += label->isHidden() ? u'0' : u'1';
    if (visible == QStringLiteral("1111"))
        return all_offsets_shown;
    if (visible == QStringLiteral("0000"))
        return all_offsets_hidden;
    return QStringLiteral("mixed ") + visible;
}

} // namespace

// Each test makes its own fixture and temporary directory; the only state the tests share is PATH,
// set once in initTestCase, and the no_programs directory it names.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The viewer lookup asks the desktop for its text editor; with no
    // programs on the PATH it falls back to xdg-open, whatever this machine
    // has installed.
    void initTestCase() {
        // The directory must exist for as long as PATH names it; as a member it lives until the
        // test object ends.
        QVERIFY(no_programs.isValid());
        qputenv("PATH", no_programs.path().toUtf8());
    }

    // What the design says beyond each control's own row (window_design.h,
    // checked control by control in tst_window_layout): the title, the
    // report's scrolling, the decimal places in Label13's box, which control
    // lies in front, and no default button.
    void layout_matches_the_design() {
        // A fixture that is not loaded or shown: the checks read geometry and properties only.
        WindowFixture f;
        const FormControls& w = f.ui;
        Form1& form = *f.form;
        QCOMPARE(form.windowTitle(), window_design::window_title);
        // The report does not wrap; both scroll bars stay, as designed.
        QCOMPARE(w.Text2->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(w.Text2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w.Text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Decimal places sit centred in the light-yellow box of Label13.
        const QRect label13 = w.Label13->geometry().translated(w.Frame2->pos());
        QCOMPARE(w.Combo1->geometry().center().x(), label13.center().x());
        // The list's top sits 16 pixels below the top of Label13's box.
        QCOMPARE(w.Combo1->geometry().top(), label13.top() + 16);
        // Labels lie behind the controls that overlap them.
        QVERIFY(form.childAt(w.Text1[0]->geometry().center()) != w.Label1);
        QCOMPARE(w.Frame2->childAt(w.Command3->geometry().center()), w.Command3);
        // An editable list may hand childAt its own text field, hence either the list or one of
        // its descendants passes.
        QVERIFY(w.Combo1->isAncestorOf(form.childAt(w.Combo1->geometry().center())) ||
                form.childAt(w.Combo1->geometry().center()) == w.Combo1);
        // No button is the default: Enter and Esc press nothing.
        for (QPushButton* b : form.findChildren<QPushButton*>())
            QVERIFY(!b->isDefault() && !b->autoDefault());
    }

    void first_start_creates_settings_and_asks_for_input() {
        // A fixture given no settings: the start writes the default file itself, as the next check
        // reads back.
        WindowFixture f;
        QVERIFY(f.load_and_show());
        QCOMPARE(read_bytes(settings_path(f.dir.path())), default_settings_content());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].message.prompt, missing_prompt);
        QVERIFY(f.messages.shown[0].message.title.isEmpty());
        // window_visible is taken when the message is shown, so false proves it came before the
        // window appeared.
        QVERIFY2(!f.messages.shown[0].window_visible, "the message must come before the window");
        const FormControls& w = f.ui;
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("3"));
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("内径計測"));
        QCOMPARE(w.Text1[6]->text(), QStringLiteral("6"));
        // Label12 shows the result font size, 36 on a fresh start.
        QCOMPARE(w.Label12->text(), QStringLiteral("36"));
        QCOMPARE(w.Command7->text(), hidden_caption);
        QCOMPARE(button_colour(w.Command7), QApplication::palette().color(QPalette::Button));
        QCOMPARE(offsets(f), all_offsets_hidden);
        // Ten entries for the decimal places; itemText(9) being "9" puts "5" at index 5, which the
        // pick test relies on.
        QCOMPARE(w.Combo1->count(), 10);
        QCOMPARE(w.Combo1->itemText(9), QStringLiteral("9"));
        QCOMPARE(w.Combo2->count(), 2);
        QCOMPARE(w.Combo2->itemText(1), QStringLiteral("外径計測"));
        QCOMPARE(QApplication::focusWidget(), w.Text1[0]);
    }

    // results are the five result labels in f.results() order; cyan says whether Command7's face
    // is QColor(0, 255, 255) rather than the palette's button colour; prompts lists every message
    // shown during the start.
    void start_with_settings_data() {
        QTest::addColumn<SettingsFile>("settings");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("offsets_visible");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("cyan");
        QTest::addColumn<QStringList>("prompts");
        const QStringList empty_results{"", "", "", "", ""};
        // Worked: the circle through (0,0), (10,0) and (0,10) has centre (5,5) and radius √50 ≈
        // 7.0711, so diameter 14.142 at three places, plus Text1(6)'s 6 gives 20.142; new x3 = 0 −
        // 5 = −5 and new y3 = 10 − 5 = 5.
        QTest::newRow("restored circle is calculated, offsets shown")
            << circle_settings() << QStringList{"5", "5", "20.142", "-5", "5"} << true
            << shown_caption << true << QStringList{};
        // (0,0), (1,1), (2,2) all lie on y = x; at start this ends with no message, while Command1
        // on such points shows the line error checked further down.
        QTest::newRow("slanted line is abandoned silently")
            << circle_settings().points({"0", "0", "1", "1", "2", "2"}) << empty_results << true
            << shown_caption << true << QStringList{};
        // Decimal places that are not a number end the start's calculation with no message and no
        // results, yet the caption and offsets are still applied.
        QTest::newRow("non-numeric decimal places end silently")
            << circle_settings().places(QStringLiteral("abc")) << empty_results << true
            << shown_caption << true << QStringList{};
        // "400" parses but is refused like letters: no message, no results.
        QTest::newRow("overflowing decimal places end silently")
            << circle_settings().places(QStringLiteral("400")) << empty_results << true
            << shown_caption << true << QStringList{};
        QTest::newRow("capital X caption is not taken over and hides the offsets")
            << circle_settings().caption(design_caption())
            << QStringList{"5", "5", "20.142", "-5", "5"} << false << design_caption() << true
            << QStringList{};
        const QString other = QStringLiteral("新x3y3座標です");
        QTest::newRow("other caption is taken over whole and hides the offsets")
            << circle_settings().caption(other) << QStringList{"5", "5", "20.142", "-5", "5"}
            << false << other << true << QStringList{};
        QTest::newRow("show caption hides offsets with the button face")
            << circle_settings().caption(hidden_caption)
            << QStringList{"5", "5", "20.142", "-5", "5"} << false << hidden_caption << false
            << QStringList{};
        QTest::newRow("rejected inputs show their message")
            << circle_settings().points({"0", "abc", "1", "2", "3", "4"}) << empty_results << true
            << shown_caption << true << QStringList{QStringLiteral("Y１に数字を認識できません")};
        // Only the first three inputs are given; every value after them keeps its design value, so
        // the points are incomplete and the missing-input prompt comes.
        QTest::newRow("short file keeps later design values")
            << SettingsFile::raw({"0", "0", "10"}) << empty_results << false << design_caption()
            << true << QStringList{missing_prompt};
        QTest::newRow("empty file applies nothing")
            << SettingsFile::raw({}) << empty_results << false << design_caption() << true
            << QStringList{missing_prompt};
    }
    void start_with_settings() {
        QFETCH(SettingsFile, settings);
        QFETCH(QStringList, results);
        QFETCH(bool, offsets_visible);
        QFETCH(QString, caption);
        QFETCH(bool, cyan);
        QFETCH(QStringList, prompts);
        WindowFixture f(settings);
        QVERIFY(f.load_and_show());
        QCOMPARE(f.messages.prompts(), prompts);
        QCOMPARE(f.results(), results);
        // Where no results came, the report must be empty as well, not left from an earlier
        // calculation.
        if (results[0].isEmpty())
            QVERIFY(f.ui.Text2->toPlainText().isEmpty());
        QCOMPARE(offsets(f), offsets_visible ? all_offsets_shown : all_offsets_hidden);
        QCOMPARE(f.ui.Command7->text(), caption);
        QCOMPARE(button_colour(f.ui.Command7),
                 cyan ? QColor(0, 255, 255) : QApplication::palette().color(QPalette::Button));
    }

    void empty_settings_file_keeps_design_values() {
        // raw({}) writes a file with no lines at all, unlike a default fixture, which writes no
        // file.
        WindowFixture f(SettingsFile::raw({}));
        QVERIFY(f.load_and_show());
        using window_design::control;
        QCOMPARE(f.ui.Combo1->currentText(), control(QStringLiteral("Combo1")).caption);
        QCOMPARE(f.ui.Combo2->currentText(), control(QStringLiteral("Combo2")).caption);
        QCOMPARE(f.ui.Text1[6]->text(), control(QStringLiteral("Text1(6)")).caption);
    }

    // A size that is no usable point size leaves the result fonts as
    // designed; the label shows the text as read.
    void unusable_font_size_keeps_fonts_data() {
        QTest::addColumn<QString>("size");
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-12";
        // "-0" parses as zero and must be refused like "0".
        QTest::newRow("negative zero") << "-0";
        // 1e39 lies above the largest float, about 3.4e38, so it cannot become a float size.
        QTest::newRow("beyond a float") << "1e39";
        QTest::newRow("empty") << "";
    }
    void unusable_font_size_keeps_fonts() {
        QFETCH(QString, size);
        // Qt refuses a size of 0 or below with only a warning, keeping the
        // old size: any warning here means the size reached a font.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        WindowFixture f(circle_settings().font_size(size));
        QVERIFY(f.load_and_show());
        // The label keeps the text exactly, even "" or "abc".
        QCOMPARE(f.ui.Label12->text(), size);
        for (ResultLabel* l :
             {f.ui.Label5, f.ui.Label6, f.ui.Label7, f.ui.Label15[0], f.ui.Label15[1]})
            QCOMPARE(l->chosen_point_size(), 36.0);
        // A refused font size does not stop the calculation: the circle still gives x = 5.
        QCOMPARE(f.results()[0], QStringLiteral("5"));
    }

    void command1_and_list_picks_recalculate_typing_does_not() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        QCOMPARE(w.Label7->text(), QStringLiteral("20.142"));

        // Typing into the boxes or the lists does not calculate.
        w.Text1[6]->clear();
        // Text1(6) becomes 0, so the next calculation gives the bare diameter 14.142… with nothing
        // added.
        QTest::keyClicks(w.Text1[6], QStringLiteral("0"));
        w.Combo1->lineEdit()->selectAll();
        QTest::keyClicks(w.Combo1->lineEdit(), QStringLiteral("2"));
        QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.Label7->text(), QStringLiteral("20.142"));
        w.Combo1->lineEdit()->selectAll();
        QTest::keyClicks(w.Combo1->lineEdit(), QStringLiteral("7"));
        QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Tab); // typing ends by leaving the box
        QCOMPARE(w.Label7->text(), QStringLiteral("20.142"));
        // The edit text Command1 reads is "2", not the "7" typed last.
        w.Combo1->setEditText(QStringLiteral("2"));
        QCOMPARE(w.Combo1->count(), 10); // the list never grows from typed text

        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // Worked: diameter 14.142135… with Text1(6) at 0, rounded to two places, is 14.14.
        QCOMPARE(w.Label7->text(), QStringLiteral("14.14"));

        // Picking an entry from the open list recalculates.
        w.Combo1->showPopup();
        QAbstractItemView* view = w.Combo1->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Entries run "0" to "9", so row 5 holds "5".
        const QModelIndex five = view->model()->index(5, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(five).center());
        QTRY_COMPARE(w.Combo1->currentText(), QStringLiteral("5"));
        // The same diameter at five places: 14.14214.
        QCOMPARE(w.Label7->text(), QStringLiteral("14.14214"));

        w.Combo2->showPopup();
        view = w.Combo2->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Row 1 of the mode list is 外径計測, as the first-start test shows.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, 0)).center());
        QTRY_COMPARE(w.Combo2->currentText(), QStringLiteral("外径計測"));
        // The report's first line names the mode just picked, proving the pick recalculated.
        QVERIFY(w.Text2->toPlainText().startsWith(QStringLiteral("外径計測ﾃﾞｰﾀー\n")));
        QVERIFY(f.messages.shown.empty());
    }

    void rejected_calculation_keeps_previous_results() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        const QString report = w.Text2->toPlainText();
        // (1,1), (2,2) and (3,3) lie on one line, so Command1 must refuse them.
        w.Text1[0]->setText(QStringLiteral("1"));
        w.Text1[1]->setText(QStringLiteral("1"));
        w.Text1[2]->setText(QStringLiteral("2"));
        w.Text1[3]->setText(QStringLiteral("2"));
        w.Text1[4]->setText(QStringLiteral("3"));
        w.Text1[5]->setText(QStringLiteral("3"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        // Prompt, title and icon are compared whole; the icon is the question icon.
        QCOMPARE(f.messages.shown[0].message,
                 (Message{QStringLiteral("3点が一直線上にあるか、2点が同じ位置にあるため、"
                                         "円を計算できません。\n測定点を確認してください。"),
                          QStringLiteral("直線エラーです"), MessageIcon::question}));
        // The start's results, report and offsets all stay as the refused click found them.
        QCOMPARE(f.results(), (QStringList{"5", "5", "20.142", "-5", "5"}));
        QCOMPARE(w.Text2->toPlainText(), report);
        QCOMPARE(offsets(f), all_offsets_shown);
    }

    // In the operator's own folder the confirmation names it: the records
    // are not where the program is.
    void save_in_the_user_folder_names_it() {
        WindowFixture f;
        // Replaced before load_and_show so the start already reads and writes in the per-user
        // place.
        f.stored = StoredFiles(f.files, f.dir.path(), /*per_user=*/true);
        QVERIFY(f.load_and_show());
        f.messages.shown.clear(); // the missing-input message of a fresh start
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        // The prompt ends with the native form of the folder path.
        QCOMPARE(f.messages.shown[0].message.prompt,
                 QStringLiteral("計測ﾃﾞｰﾀｰを次のﾌｫﾙﾀﾞｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。\n") +
                     QDir::toNativeSeparators(f.dir.path()));
        QVERIFY(QFileInfo::exists(record_path(f.dir.path())));
    }

    void save_record_writes_report_and_confirms() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        w.Text2->appendPlainText(QStringLiteral("note"));
        QTest::mouseClick(w.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].message,
                 (Message{QStringLiteral(
                              "計測ﾃﾞｰﾀｰをｱﾌﾟﾘ起動ﾃﾞｨﾚｸﾄﾘｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。"),
                          QStringLiteral("計測ﾃﾞｰﾀｰ保存"), MessageIcon::none}));
        const QByteArray bytes = read_bytes(record_path(f.dir.path()));
        // The report as saved: line ends turned into CR LF, encoded in CP932, its last line ended
        // too.
        const QByteArray report =
            encode_cp932(w.Text2->toPlainText().replace(u'\n', QStringLiteral("\r\n"))) + "\r\n";
        // The record opens with a time stamp line; everything after its CR LF is checked whole.
        const qsizetype stamp_end = bytes.indexOf("\r\n");
        // Year, month and day with slashes, then an hour of one or two digits, minutes and
        // seconds.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}:\\d{2}$"))
                    .match(QString::fromLatin1(bytes.left(stamp_end)))
                    .hasMatch());
        // After the stamp: the report, one empty line, then the header line, each ended by CR LF.
        QCOMPARE(bytes.mid(stamp_end + 2),
                 report + "\r\n" + encode_cp932(QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録")) + "\r\n");
        QVERIFY(bytes.contains("\r\nnote\r\n"));
        // No bare line feeds are doubled: every blank line in the record must appear as CR LF CR
        // LF.
        QVERIFY(!bytes.contains("\n\n"));
    }

    void viewer_opens_the_record_file() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        QTest::mouseClick(f.ui.Command6, Qt::LeftButton);
        // Notepad offers to create the file that nothing was saved to yet;
        // the desktop's editors cannot open it, so the window says why.
        if (!text_editor_creates_missing_files()) {
            QCOMPARE(f.launcher.starts.size(), 0);
            QCOMPARE(f.messages.shown.size(), size_t(1));
            QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
            QVERIFY(f.saved());
            QTest::mouseClick(f.ui.Command6, Qt::LeftButton);
        }
        QCOMPARE(f.launcher.starts.size(), 1);
        // The record path, in native separators, is the last argument of the start.
        QCOMPARE(f.launcher.starts[0].last(), QDir::toNativeSeparators(record_path(f.dir.path())));
    }

    // Finding the editor takes the desktop seconds at times: the button
    // shows at once that it works, and a second press meanwhile opens no
    // second editor.
    void viewer_button_answers_at_once() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        f.messages.shown.clear();
        // The launcher holds its answer until answer_pending, standing for a desktop slow to find
        // the editor.
        f.launcher.answer_later = true;
        QTest::mouseClick(f.ui.Command6, Qt::LeftButton);
        // The busy cursor is up before the launcher has answered.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTest::mouseClick(f.ui.Command6, Qt::LeftButton);
        f.launcher.answer_pending();
        QCOMPARE(f.launcher.starts.size(), 1);
        // The override cursor is gone once the answer arrives.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(f.messages.shown.empty());
        // After the answer the button works again, so a third click starts a second editor.
        QTest::mouseClick(f.ui.Command6, Qt::LeftButton);
        f.launcher.answer_pending();
        QCOMPARE(f.launcher.starts.size(), 2);
    }

    void exit_button_saves_settings_and_ends() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        Form1& form = *f.form;
        QSignalSpy exit(&form, &Form1::exit_requested);
        // Spaces and "0.0" must reach the settings file as typed, not as a normalised number.
        w.Text1[0]->setText(QStringLiteral(" 0.0 "));
        w.Combo1->setEditText(QStringLiteral("2"));
        w.Combo2->setEditText(QStringLiteral("外径計測"));
        // One step up: 36 becomes 37 in the settings written on exit.
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        // Shown to hidden, so hidden_caption is what the file records.
        QTest::mouseClick(w.Command7, Qt::LeftButton);
        // Command2 writes the settings and then asks to exit, once.
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QVERIFY(f.saved());
        QCOMPARE(exit.count(), 1);
        SettingsValues expected;
        expected.inputs = {" 0.0 ", "0", "10", "0", "0", "10", "6"};
        expected.mode = QStringLiteral("外径計測");
        expected.font_size = 37;
        expected.decimal_places = QStringLiteral("2");
        expected.offset_caption = hidden_caption;
        QCOMPARE(read_bytes(settings_path(f.dir.path())), settings_content(expected));
    }

    // A typed mode that is neither list entry: nothing computed as a shaft,
    // nothing saved under it.
    void unknown_mode_is_refused_before_calculating_or_saving() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const QStringList before = f.results();
        const QString report = f.ui.Text2->toPlainText();
        // "内径" is neither list entry, so both the calculation and the save must be refused.
        f.ui.Combo2->setEditText(QStringLiteral("内径"));
        f.ui.Text1[6]->setText(QStringLiteral("2"));
        QTest::mouseClick(f.ui.Command1, Qt::LeftButton);
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        // One refusal for Command1 and one for Command5, both under the mode error title.
        QCOMPARE(f.messages.shown.size(), size_t(2));
        for (const auto& shown : f.messages.shown)
            QCOMPARE(shown.message.title, QStringLiteral("計測モードエラーです"));
        QCOMPARE(f.results(), before);
        QCOMPARE(f.ui.Text2->toPlainText(), report);
        // The refused save left no record file behind.
        QVERIFY(!QFileInfo::exists(record_path(f.dir.path())));
    }

    void closing_the_window_writes_nothing() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const QByteArray before = read_bytes(settings_path(f.dir.path()));
        f.ui.Text1[0]->setText(QStringLiteral("99"));
        // Only Command2 writes settings; closing the window leaves the file's bytes as the start
        // left them, despite the edit of x1.
        QVERIFY(f.window->close());
        QCOMPARE(read_bytes(settings_path(f.dir.path())), before);
    }

    // A file that cannot be written is reported by name, and the window,
    // its measurement and the program stay.
    void file_failure_keeps_the_window_running_data() {
        QTest::addColumn<QString>("made_unusable"); // a directory takes this name
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("failing_files");
        QTest::newRow("record file name taken by a directory")
            << "sp-dbase.txt" << QStringList{"Command5"} << QStringList{"sp-dbase.txt"};
        QTest::newRow("settings file name taken by a directory")
            << "zofspcalc.ini" << QStringList{"Command2"} << QStringList{"zofspcalc.ini"};
        // An empty name stands for removing the whole directory, so both files fail.
        QTest::newRow("program directory vanished") << "" << QStringList{"Command5", "Command2"}
                                                    << QStringList{"sp-dbase.txt", "zofspcalc.ini"};
    }
    void file_failure_keeps_the_window_running() {
        QFETCH(QString, made_unusable);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, failing_files);
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const QDir dir(f.dir.path());
        if (made_unusable.isEmpty()) {
            QVERIFY(QDir(f.dir.path()).removeRecursively());
        } else {
            // The file is removed first so that mkdir can take its name.
            QFile::remove(dir.filePath(made_unusable));
            QVERIFY(dir.mkdir(made_unusable));
        }
        QSignalSpy exit(f.form, &Form1::exit_requested);
        for (const QString& name : buttons) {
            // Buttons are looked up by object name, the names the data rows give.
            QTest::mouseClick(f.form->findChild<QPushButton*>(name), Qt::LeftButton);
            QVERIFY(f.saved());
        }
        // Even the failing Command2 does not signal exit.
        QCOMPARE(exit.count(), 0);
        // One message per failing file, in the order the buttons were clicked.
        QCOMPARE(f.messages.shown.size(), size_t(failing_files.size()));
        for (qsizetype i = 0; i < failing_files.size(); ++i) {
            const Message& m = f.messages.shown[size_t(i)].message;
            QCOMPARE(m.title, QStringLiteral("ファイルエラーです"));
            QCOMPARE(m.icon, MessageIcon::warning);
            const QString path = QDir::toNativeSeparators(dir.filePath(failing_files[i]));
            // The failing file is named by its full native path.
            QVERIFY2(m.prompt.contains(path), qPrintable(m.prompt));
        }
        QVERIFY(f.form->isVisible());
        // The measurement on screen is untouched by the failures.
        QCOMPARE(f.ui.Label7->text(), QStringLiteral("20.142"));
    }

    // Each box and list holds at most 32,767 characters, as a Windows edit
    // box does; a huge paste is cut to that and is restored as cut.
    void huge_input_is_cut_and_survives_exit_and_restart() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        // 1 << 20 = 1,048,576 characters, far past the limit.
        const QString huge = QString(1 << 20, u'1');
        const QString kept = QString(32767, u'1');
        QApplication::clipboard()->setText(huge);
        // The seven Text1 boxes and the two lists' text fields: nine edits, each checked on its
        // own.
        QList<QLineEdit*> edits(f.ui.Text1.begin(), f.ui.Text1.end());
        edits << f.ui.Combo1->lineEdit() << f.ui.Combo2->lineEdit();
        for (QLineEdit* edit : edits) {
            edit->clear();
            edit->paste();
            QCOMPARE(edit->text(), kept);
        }
        QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
        QVERIFY(f.saved());

        WindowFixture restarted;
        // Pointed at the first fixture's directory, the restart reads the settings Command2 just
        // wrote.
        restarted.stored = StoredFiles(restarted.files, f.dir.path());
        QVERIFY(restarted.load_and_show());
        const FormControls& again = restarted.ui;
        for (QLineEdit* box : again.Text1)
            QCOMPARE(box->text(), kept);
        QCOMPARE(again.Combo1->currentText(), kept);
        QCOMPARE(again.Combo2->currentText(), kept);
    }

    // The report box holds at most 65,535 characters however the text comes
    // in, and a record never carries more.
    void report_box_holds_at_most_65535_characters() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        QPlainTextEdit* report = f.ui.Text2;
        const qsizetype limit = 65535;

        // 1,048,576 characters offered to an empty report.
        QApplication::clipboard()->setText(QString(1 << 20, u'r'));
        report->clear();
        report->paste();
        QCOMPARE(report->toPlainText(), QString(limit, u'r'));
        // The cut is told in words, once the paste is over.
        QVERIFY(f.messages.shown.empty());
        // QTRY: the message comes after the paste returns; its numbers are the characters kept and
        // those offered.
        QTRY_COMPARE(f.messages.messages(), QList<Message>{report_cut_message(limit, 1 << 20)});
        f.messages.shown.clear();
        // Full: typing and an input method's text go nowhere; a selection
        // makes room again.
        QTest::keyClick(report, Qt::Key_A);
        QTest::keyClick(report, Qt::Key_Return);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("内径"));
        QApplication::sendEvent(report, &composed);
        QCOMPARE(report->toPlainText(), QString(limit, u'r'));
        QTRY_COMPARE(f.messages.messages(), QList<Message>{report_cut_message(0, 2)});
        f.messages.shown.clear();
        // Selecting the first two characters frees two places for what is pasted over them.
        QTextCursor cursor = report->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        report->setTextCursor(cursor);
        QApplication::clipboard()->setText(QStringLiteral("ab\nc"));
        report->paste();
        // Worked: 65,535 − 2 selected + 4 pasted would be 65,537, so only "ab" of "ab\nc" fits.
        QCOMPARE(report->toPlainText(), QStringLiteral("ab") + QString(limit - 2, u'r'));
        QTRY_COMPARE(f.messages.messages(), QList<Message>{report_cut_message(2, 4)});
        f.messages.shown.clear();

        // A surrogate pair is never split at the limit.
        QApplication::clipboard()->setText(QString(limit - 1, u'r') + QStringLiteral("\U0001F600"));
        report->clear();
        report->paste();
        QCOMPARE(report->toPlainText(), QString(limit - 1, u'r'));
        QTRY_COMPARE(f.messages.messages(),
                     QList<Message>{report_cut_message(limit - 1, limit + 1)});
        f.messages.shown.clear();

        // A calculation on 32,767-character inputs composes a longer report.
        const QString zeros(32765, u'0');
        const QString zero = zeros + QStringLiteral("00"), ten = zeros + QStringLiteral("10");
        const QStringList inputs{zero, zero, ten, zero, zero, ten};
        for (int i = 0; i < 6; ++i)
            f.ui.Text1[size_t(i)]->setText(inputs[i]);
        QTest::mouseClick(f.ui.Command1, Qt::LeftButton);
        // A report cut by the calculation itself shows no message, unlike a paste.
        QVERIFY(f.messages.shown.empty());
        QCOMPARE(report->toPlainText().size(), limit);
        QVERIFY(report->toPlainText().startsWith(QStringLiteral("内径計測ﾃﾞｰﾀー\n")));
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        const QByteArray record = read_bytes(record_path(f.dir.path()));
        // Time stamp, the report with CR LF line ends, the header.
        const QByteArray stored =
            encode_cp932(report->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        // The stored report is followed by an empty line and the header line, as in a normal save.
        QVERIFY(record.contains(stored + "\r\n\r\nVarnelo"));
        // Besides the report, the record holds less than 100 bytes: the stamp, line ends and the
        // header.
        QVERIFY(record.size() < stored.size() + 100);
    }

    // A settings file too large to be one: said once, defaults in the window,
    // the file untouched until the exit button replaces it.
    void oversized_settings_start_with_defaults() {
        WindowFixture f;
        QByteArray huge = encode_cp932(circle_settings().lines().join(QStringLiteral("\r\n")));
        // Padded with NUL bytes to (1 << 20) + 1 = 1,048,577 bytes, one past 1 MiB.
        huge.append((1 << 20) + 1 - huge.size(), '\0');
        QVERIFY(write_bytes(settings_path(f.dir.path()), huge));
        QVERIFY(f.load_and_show());
        // First the broken-file message naming the path, then the missing-input prompt of the
        // defaults.
        QCOMPARE(f.messages.shown.size(), size_t(2));
        QCOMPARE(f.messages.shown[0].message.title, QStringLiteral("ファイルエラーです"));
        QVERIFY(f.messages.shown[0].message.prompt.startsWith(
            QStringLiteral("設定ファイルが壊れています")));
        QVERIFY(f.messages.shown[0].message.prompt.contains(
            QDir::toNativeSeparators(settings_path(f.dir.path()))));
        QCOMPARE(f.messages.prompts().at(1), missing_prompt);
        QCOMPARE(f.ui.Text1[0]->text(), QString());
        QCOMPARE(f.ui.Text1[6]->text(), QStringLiteral("6"));
        QCOMPARE(f.ui.Combo1->currentText(), QStringLiteral("3"));
        // The oversized file is left byte for byte until Command2.
        QCOMPARE(read_bytes(settings_path(f.dir.path())), huge);

        QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
        QVERIFY(f.saved());
        // Worked: six empty inputs, each ended by CR LF, then "6" and CR LF: 6 × 2 + 1 + 2 = 15
        // bytes.
        QCOMPARE(read_bytes(settings_path(f.dir.path())).left(15),
                 QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n6\r\n"));
    }

    // Another instance's save holds the directory: the button waits for it
    // and then saves, or reports it; it never drops the record silently.
    void save_waits_for_another_save_data() {
        QTest::addColumn<int>("held_ms");
        QTest::addColumn<bool>("saved");
        // 150 ms falls inside the window's 500 ms wait, so the save goes through.
        QTest::newRow("released while waiting") << 150 << true;
        // 3000 ms outlasts the wait, so the save must be reported as failed.
        QTest::newRow("held past the wait") << 3000 << false;
    }
    void save_waits_for_another_save() {
        QFETCH(int, held_ms);
        QFETCH(bool, saved);
        qint64 gap_ms = 0;
        // A run whose event loop stood still too long proves nothing about waiting without
        // blocking, so it is measured again, up to EventLoopWatch::attempts times.
        for (int attempt = 1; attempt <= EventLoopWatch::attempts; ++attempt) {
            save_while_another_holds_the_lock(held_ms, saved, gap_ms);
            // A failed check ends the test at once; only a clean run with a stall is repeated.
            if (QTest::currentTestFailed() || gap_ms < EventLoopWatch::allowed_gap_ms)
                return;
            qInfo("event loop stood still for %lld ms: measured again", gap_ms);
        }
        // Every attempt stalled, so the event loop's stillness itself fails the test.
        QFAIL(qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(gap_ms)));
    }

    void font_size_buttons_respect_limits_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QList<qreal>>("sizes");
        QTest::addColumn<QString>("label12");
        // Fifteen presses from 36: fourteen steps reach 50 and the fifteenth stays there.
        QTest::newRow("up from 36 stops at 50")
            << "36" << QString(15, u'+')
            << QList<qreal>{37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 50} << "50";
        QTest::newRow("down from 9 stops at 8") << "9"
                                                << "--" << QList<qreal>{8, 8} << "8";
        // A restored 60 lies above 50: up leaves it, down still steps to 59.
        QTest::newRow("60 restored: up does nothing, down steps")
            << "60"
            << "+-" << QList<qreal>{60, 59} << "59";
        // The limit is checked before the step: 49.5 is below 50, so it steps to 50.5 and then
        // stops.
        QTest::newRow("49.5 is below the limit: one more step")
            << "49.5"
            << "++" << QList<qreal>{50.5, 50.5} << "50.5";
        // The same at the bottom: 8.5 is above 8, so one step reaches 7.5.
        QTest::newRow("8.5 is above the limit: one more step")
            << "8.5"
            << "--" << QList<qreal>{7.5, 7.5} << "7.5";
        QTest::newRow("fractional size kept") << "15.75"
                                              << "+" << QList<qreal>{16.75} << "16.75";
    }
    void font_size_buttons_respect_limits() {
        QFETCH(QString, start);
        QFETCH(QString, presses);
        QFETCH(QList<qreal>, sizes);
        QFETCH(QString, label12);
        WindowFixture f(circle_settings().font_size(start));
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        QCOMPARE(w.Label12->text(), start);
        for (qsizetype i = 0; i < presses.size(); ++i) {
            QTest::mouseClick(presses[i] == u'+' ? w.Command3 : w.Command4, Qt::LeftButton);
            // Label5's size after each single press, not only at the end.
            QCOMPARE(w.Label5->chosen_point_size(), sizes[i]);
        }
        // The other result labels end at the same size as Label5.
        for (ResultLabel* follower : {w.Label6, w.Label7, w.Label15[0], w.Label15[1]})
            QCOMPARE(follower->chosen_point_size(), sizes.last());
        QCOMPARE(w.Label12->text(), label12);
    }

    void offset_toggle_switches_caption_colour_and_report() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        // Six line feeds with offsets shown; hiding them drops the offset line, leaving five.
        QCOMPARE(w.Text2->toPlainText().count(u'\n'), 6);
        QTest::mouseClick(w.Command7, Qt::LeftButton);
        QCOMPARE(w.Command7->text(), hidden_caption);
        QCOMPARE(button_colour(w.Command7), QApplication::palette().color(QPalette::Button));
        QCOMPARE(offsets(f), all_offsets_hidden);
        QCOMPARE(w.Text2->toPlainText().count(u'\n'), 5);
        QTest::mouseClick(w.Command7, Qt::LeftButton);
        QCOMPARE(w.Command7->text(), shown_caption);
        QCOMPARE(button_colour(w.Command7), QColor(0, 255, 255));
        QCOMPARE(offsets(f), all_offsets_shown);
        // Showing them again brings back the offset line as the report's last, its two values
        // tab-separated.
        QVERIFY(w.Text2->toPlainText().endsWith(QStringLiteral("新x3座標値:-5\t新y3座標値:5")));
    }

    void toggle_with_invalid_inputs_changes_only_the_button() {
        // Y1 is unreadable, so each calculation stops at its message; "nothing" leaves Command7
        // with its design caption.
        WindowFixture f(
            circle_settings().caption(QStringLiteral("nothing")).input(1, QStringLiteral("abc")));
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        QCOMPARE(w.Command7->text(), design_caption());
        QCOMPARE(offsets(f), all_offsets_shown);
        // Drops the start's own Y1 message, so only the toggle's is counted.
        f.messages.shown.clear();
        QTest::mouseClick(w.Command7, Qt::LeftButton);
        QCOMPARE(w.Command7->text(), hidden_caption);
        QCOMPARE(button_colour(w.Command7), QApplication::palette().color(QPalette::Button));
        // The toggle recalculates, which shows the Y1 message once more.
        QCOMPARE(f.messages.prompts(), QStringList{QStringLiteral("Y１に数字を認識できません")});
        QCOMPARE(offsets(f),
                 all_offsets_shown); // the calculation never reached its visibility step
    }

    void keyboard_alone_measures_saves_and_exits() {
        WindowFixture f;
        QVERIFY(f.load_and_show());
        f.messages.shown.clear();
        const FormControls& w = f.ui;
        Form1& form = *f.form;
        // Each Enter moves the focus on, so the six values fill x1 to y3 and leave the focus in
        // Text1(6).
        const char* typed[] = {"0", "10", "10", "0", "-10", "0"};
        for (const char* text : typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), w.Text1[6]);
        // Ctrl+A selects the 6 so that the typed 2 replaces it.
        QTest::keyClick(w.Text1[6], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Text1[6], QStringLiteral("2"));
        QTest::keyClick(w.Text1[6], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Command1);
        QTest::keyClick(w.Command1, Qt::Key_Space);
        // Worked: (0,10), (10,0) and (−10,0) give centre (0,0) and radius 10; diameter 20 plus
        // Text1(6)'s 2 is 22; new x3 = −10 − 0, new y3 = 0 − 0.
        QCOMPARE(f.results(), (QStringList{"0", "0", "22", "-10", "0"}));
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < 7; ++i) { // Command2 .. Command5
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        QCOMPARE(focus, w.Command5);
        QTest::keyClick(focus, Qt::Key_Space);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        // The record's last result line is "22", followed by the empty line and the header.
        QVERIFY(read_bytes(record_path(f.dir.path())).contains("22\r\n\r\nVarnelo "));
        for (int i = 0; i < 6; ++i) { // back to Command2
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            focus = QApplication::focusWidget();
        }
        QCOMPARE(focus, w.Command2);
        QSignalSpy exit(&form, &Form1::exit_requested);
        QTest::keyClick(focus, Qt::Key_Space);
        QVERIFY(f.saved());
        QCOMPARE(exit.count(), 1);
        const auto restored = read_settings_lines(fs, f.dir.path());
        // The settings start with the seven inputs in order, the typed 2 last.
        QCOMPARE(restored.lines.mid(0, 7), (QStringList{"0", "10", "10", "0", "-10", "0", "2"}));
    }

    void tab_follows_the_design_order() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        // The design's Tab order, and back to the first.
        std::vector<const window_design::Control*> stops;
        for (const window_design::Control& c : window_design::controls()) {
            if (c.tab_index != window_design::no_tab_stop)
                stops.push_back(&c);
        }
        std::sort(stops.begin(), stops.end(),
                  [](auto* a, auto* b) { return a->tab_index < b->tab_index; });
        // Seventeen stops, so the loop below presses Tab seventeen times to wrap round.
        QCOMPARE(stops.size(), size_t(17));
        QList<QWidget*> order;
        for (const window_design::Control* stop : stops)
            order << f.control<QWidget>(stop->name);
        // Appending the first stop checks that Tab wraps from the last back to it.
        order << order.first();
        auto focused = [] {
            QWidget* fw = QApplication::focusWidget();
            // An editable list's text field has the focus on behalf of the list.
            if (fw && qobject_cast<QComboBox*>(fw->parentWidget()))
                return fw->parentWidget();
            return fw;
        };
        // After the start the focus sits on the first stop.
        QCOMPARE(focused(), order[0]);
        const QString report = w.Text2->toPlainText();
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused(), order[i]);
        }
        // Back-tab walks the same list backwards from the second-last entry, ending on the first.
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focused(), order[i]);
        }
        QCOMPARE(w.Text2->toPlainText(), report); // no tab was typed into the report
    }

  private:
    QTemporaryDir no_programs;

    // Saves while another save holds the lock for `held_ms` (the window
    // waits 500 ms), checks what the operator is told, and gives the longest
    // time the event loop stood still meanwhile.
    void save_while_another_holds_the_lock(int held_ms, bool saved, qint64& gap_ms) {
        // The window is given a 500 ms wait for the lock.
        WindowFixture f(circle_settings(), std::chrono::milliseconds(500));
        QVERIFY(f.load_and_show());
        // A second holder of the same directory, standing for another instance mid-save.
        auto other = std::make_unique<LockedDirectory>(f.files);
        QVERIFY(!other->open(f.dir.path(), StoredFile::records));
        // With the form as context the release cannot run after the window is gone; it drops the
        // holder after held_ms.
        QTimer::singleShot(held_ms, f.form, [&other] { other.reset(); });
        // Started before the click so that the whole wait is measured.
        EventLoopWatch watch;
        watch.start();
        QSignalSpy exit(f.form, &Form1::exit_requested);

        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        // Given while the save waits, these act neither now nor later.
        QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
        QTest::keyClick(f.ui.Command5, Qt::Key_Return);
        const QString typed_before = f.ui.Text1[0]->text();
        QTest::keyClicks(f.ui.Text1[0], QStringLiteral("9"));
        // Typing during the wait changes nothing in x1.
        QCOMPARE(f.ui.Text1[0]->text(), typed_before);
        QTRY_COMPARE(f.messages.shown.size(), size_t(1));
        gap_ms = watch.stop();
        // 50 ms more lets any queued click act; the count must stay at one message.
        QTest::qWait(50);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(exit.count(), 0);
        // Releases the holder in the 3000 ms case, where the timer has not fired yet.
        other.reset();

        const Message& m = f.messages.shown[0].message;
        if (saved) {
            QCOMPARE(m.title, QStringLiteral("計測ﾃﾞｰﾀｰ保存"));
            QVERIFY(read_bytes(record_path(f.dir.path())).contains("Varnelo"));
            return;
        }
        QCOMPARE(m.title, QStringLiteral("ファイルエラーです"));
        // Whoever holds it: told as a program using the file, never as a
        // Varnelo saving, and naming the lock file.
        QVERIFY2(m.prompt.contains(QStringLiteral("ほかのプログラムがこのファイルを使用中")),
                 qPrintable(m.prompt));
        // Nothing in the prompt says Varnelo, whoever holds the lock.
        QVERIFY(!m.prompt.contains(QStringLiteral("Varnelo")));
        QVERIFY(m.prompt.contains(
            QDir::toNativeSeparators(f.dir.filePath(QStringLiteral("varnelo.lock")))));
        QVERIFY(m.prompt.contains(QDir::toNativeSeparators(record_path(f.dir.path()))));
        // The failed save created no record file.
        QVERIFY(!QFileInfo::exists(record_path(f.dir.path())));
        QVERIFY(f.form->isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
