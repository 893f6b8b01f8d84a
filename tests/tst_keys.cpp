// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// One key press, one action, for the keys that act and the boxes they move
// between: a release whose press went elsewhere does nothing, a box reached
// by Enter is typed over, the report box takes Enter like any text box, and
// a value wider than its box shows that it goes on.

#include "storage/record_file.h"
#include "tests/support/key_events.h"
#include "tests/support/window_fixture.h"
#include "ui/common/key_repeat_guard.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/input_box.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace varnelo;

namespace {

const QString long_value = QStringLiteral("-12345.678901234567890");

const QStringList circle{"0", "0", "10", "0", "0", "10", "6"};

// A guard as the application has one, over a keyboard the test holds; with
// `repeats_marked`, a window system that marks every repeat (Windows).
struct HeldKeyboard {
    explicit HeldKeyboard(bool repeats_marked = false)
        : guard([this](NativeKey) { return std::optional<bool>(down); }, repeats_marked) {
        qApp->installEventFilter(&guard);
    }
    bool down = false;
    KeyRepeatGuard guard;
};

// Counts the key releases that reach a control.
struct ReleaseCounter : QObject {
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        releases += event->type() == QEvent::KeyRelease;
        return false;
    }
};

} // namespace

class KeysTest : public QObject {
    Q_OBJECT
  private slots:
    // A message box over the window, the focus in x1 behind it, dismissed
    // with one press and release of a key. Enter and Esc close it on the
    // press, so their release reaches the window; Space closes it on the
    // release. Afterwards the focus and every value are as before, and the
    // next digit lands in x1.
    void a_key_that_closed_a_message_box_does_nothing_more_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void a_key_that_closed_a_message_box_does_nothing_more() {
        QFETCH(int, key);
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        HeldKeyboard keyboard;
        f.ui.Text1[0]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        const QStringList before = f.ui.input_texts();

        const auto box =
            make_message_box({QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです"),
                              QString(), MessageIcon::none},
                             f.form);
        box->open();
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        QTRY_COMPARE(QApplication::focusWidget(), box->buttons().value(0));
        keyboard.down = true;
        send_key(box->windowHandle(), QEvent::KeyPress, key, 1000);
        keyboard.down = false;
        const bool closed_on_press = !box->isVisible();
        if (!closed_on_press)
            send_key(box->windowHandle(), QEvent::KeyRelease, key, 1100);
        QTRY_VERIFY(!box->isVisible());
        // The window manager gives the window back its activation; a key
        // let go now is let go in the window.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        if (closed_on_press)
            send_key(f.window->windowHandle(), QEvent::KeyRelease, key, 1100);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[0]);

        QCOMPARE(f.ui.input_texts(), before);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(f.ui.Text1[0]->text(), QStringLiteral("7") + before[0]);
        QVERIFY(f.messages.shown.empty());
    }

    // The release of a key whose press went to another program, or to
    // another window of this one, reaches no control; pressed here, it does.
    void a_release_reaches_only_the_window_of_its_press_data() {
        QTest::addColumn<QString>("pressed_in");
        QTest::addColumn<int>("releases_seen");
        QTest::newRow("pressed in another program") << QStringLiteral("nowhere") << 0;
        QTest::newRow("pressed in another window") << QStringLiteral("other") << 0;
        QTest::newRow("pressed in the window") << QStringLiteral("window") << 1;
    }
    void a_release_reaches_only_the_window_of_its_press() {
        QFETCH(QString, pressed_in);
        QFETCH(int, releases_seen);
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        HeldKeyboard keyboard;
        ReleaseCounter seen;
        f.ui.Text1[0]->installEventFilter(&seen);
        keyboard.down = true;
        if (pressed_in == QStringLiteral("window"))
            send_key(f.window->windowHandle(), QEvent::KeyPress, Qt::Key_Return, 1000);
        else if (pressed_in == QStringLiteral("other"))
            send_key(other.windowHandle(), QEvent::KeyPress, Qt::Key_Return, 1000);
        keyboard.down = false;
        send_key(f.window->windowHandle(), QEvent::KeyRelease, Qt::Key_Return, 1100);
        QCOMPARE(seen.releases, releases_seen);
    }

    // Space held on a button while the operator switches to another program
    // and let go there: this program never hears of the release. Where the
    // window system cannot be asked whether a key is down, the guard goes
    // by what it saw; back in the window, the next press of Space must
    // still press the button, once.
    void a_key_let_go_in_another_program_leaves_the_next_press_acting_once() {
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        KeyRepeatGuard guard{[](NativeKey) { return std::optional<bool>(); }};
        qApp->installEventFilter(&guard);
        QPushButton* larger = f.ui.Command3;
        larger->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), larger);
        const QSignalSpy pressed(larger, &QPushButton::clicked);

        send_key(f.window->windowHandle(), QEvent::KeyPress, Qt::Key_Space, 1000);
        // Another program takes the keyboard, as the window system tells:
        // the window loses its activation, then the program its own.
        QApplication::setActiveWindow(nullptr);
        QEvent deactivated(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivated);
        QCOMPARE(pressed.count(), 0);
        // The operator comes back and presses Space once.
        QApplication::setActiveWindow(f.window);
        QTRY_COMPARE(QApplication::focusWidget(), larger);
        send_key(f.window->windowHandle(), QEvent::KeyPress, Qt::Key_Space, 5000);
        send_key(f.window->windowHandle(), QEvent::KeyRelease, Qt::Key_Space, 5100);
        QCOMPARE(pressed.count(), 1);
    }

    // Where the window system cannot be asked whether a key is down (Qt on
    // Windows), the guard goes by the presses and releases it saw: Space on
    // a button presses it once per press of the key, however the key's
    // repeats come. Each event: P press, R release, its time stamp, and "r"
    // when marked as a repeat.
    void space_presses_a_button_once_per_press_where_keys_cannot_be_asked_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("clicks");
        QTest::newRow("pressed twice") << QStringList{"P1000", "R1100", "P2000", "R2100"} << 2 << 2;
        QTest::newRow("held, its repeats marked")
            << QStringList{"P1000", "P1500r", "P1530r", "P1560r", "R1600"} << 1 << 1;
        QTest::newRow("held, a repeat's release and press marked")
            << QStringList{"P1000", "R1500r", "P1500r", "R1600"} << 1 << 1;
        QTest::newRow("pressed again with no release between")
            << QStringList{"P1000", "P1500", "R1600"} << 1 << 1;
    }
    void space_presses_a_button_once_per_press_where_keys_cannot_be_asked() {
        QFETCH(QStringList, events);
        QFETCH(int, presses);
        QFETCH(int, clicks);
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        KeyRepeatGuard guard{[](NativeKey) { return std::optional<bool>(); }};
        qApp->installEventFilter(&guard);
        QPushButton* larger = f.ui.Command3;
        larger->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), larger);
        const QSignalSpy pressed(larger, &QPushButton::pressed);
        const QSignalSpy clicked(larger, &QPushButton::clicked);
        for (const QString& event : events) {
            const bool repeat = event.endsWith(u'r');
            const quint64 time = event.mid(1, event.size() - 1 - int(repeat)).toULongLong();
            send_key(f.window->windowHandle(),
                     event.startsWith(u'P') ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space,
                     time, repeat);
        }
        QCOMPARE(pressed.count(), presses);
        QCOMPARE(clicked.count(), clicks);
    }

    // A message box closed by Enter's press, its release let go before the
    // window behind is active: no window hears of it, and Qt on Windows,
    // which marks repeats by the keys it saw go down and not up, gives the
    // next press of Enter as a repeat (a repeat's release and press with one
    // time stamp). The window system, asked when the window gets the focus,
    // says the key is up: that press closes the next box.
    void a_press_after_a_release_no_window_heard_of_acts() {
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        HeldKeyboard keyboard;
        const Message message{QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです"),
                              QString(), MessageIcon::none};
        const auto first = make_message_box(message, f.form);
        first->open();
        QVERIFY(QTest::qWaitForWindowActive(first.get()));
        QTRY_COMPARE(QGuiApplication::focusWindow(), first->windowHandle());
        keyboard.down = true;
        send_key(first->windowHandle(), QEvent::KeyPress, Qt::Key_Return, 1000);
        QTRY_VERIFY(!first->isVisible());
        keyboard.down = false; // let go, and no window told
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.window->windowHandle());

        const auto second = make_message_box(message, f.form);
        second->open();
        QVERIFY(QTest::qWaitForWindowActive(second.get()));
        QTRY_COMPARE(QGuiApplication::focusWindow(), second->windowHandle());
        keyboard.down = true;
        send_key(second->windowHandle(), QEvent::KeyRelease, Qt::Key_Return, 5000, true);
        send_key(second->windowHandle(), QEvent::KeyPress, Qt::Key_Return, 5000, true);
        QTRY_VERIFY(!second->isVisible());
    }

    // Enter in x1 pressed, let go and pressed again while the window was
    // busy: the three events come at once, and the first release finds the
    // key already down again. It is the operator's release, and the second
    // press another press: the focus moves on twice. Held past the
    // keyboard's repeat, a repeat's release unmarked and still down is told
    // by the press with its time stamp: the focus moves on once. Where every
    // repeat is marked, an unmarked press is another press even with the
    // release's time stamp (the moment the busy program read them both).
    void enter_typed_while_the_window_was_busy_acts_once_per_press_data() {
        QTest::addColumn<bool>("repeats_marked");
        QTest::addColumn<quint64>("released_at");
        QTest::addColumn<quint64>("pressed_again_at");
        QTest::addColumn<int>("focus_after");
        QTest::newRow("typed twice") << false << quint64(1100) << quint64(1200) << 2;
        QTest::newRow("held, a repeat's release unmarked")
            << false << quint64(1700) << quint64(1700) << 1;
        QTest::newRow("typed twice, read at one moment, repeats marked")
            << true << quint64(1000) << quint64(1000) << 2;
    }
    void enter_typed_while_the_window_was_busy_acts_once_per_press() {
        QFETCH(bool, repeats_marked);
        QFETCH(quint64, released_at);
        QFETCH(quint64, pressed_again_at);
        QFETCH(int, focus_after);
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        f.ui.Text1[0]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        HeldKeyboard keyboard(repeats_marked);
        QWindow* window = f.window->windowHandle();
        keyboard.down = true;
        send_key(window, QEvent::KeyPress, Qt::Key_Return, 1000);
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, released_at);
        send_key(window, QEvent::KeyPress, Qt::Key_Return, pressed_again_at);
        // Each press moves on when its key comes up, not before.
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[size_t(focus_after - 1)]);
        keyboard.down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, 3000);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[size_t(focus_after)]);
        QCOMPARE(f.ui.input_texts(), circle);
    }

    // Enter moves on when its key comes up in the box that saw it go down;
    // a release in any other box (the focus moved meanwhile, or the press
    // went to no box) moves nothing.
    void enter_moves_on_only_from_the_box_of_its_press_data() {
        QTest::addColumn<int>("pressed_in"); // -1: none
        QTest::addColumn<int>("released_in");
        QTest::addColumn<int>("focus_after");
        QTest::newRow("pressed and released in x2") << 2 << 2 << 3;
        QTest::newRow("pressed elsewhere, released in x2") << -1 << 2 << 2;
        QTest::newRow("pressed in x1, released in x2") << 0 << 2 << 2;
    }
    void enter_moves_on_only_from_the_box_of_its_press() {
        QFETCH(int, pressed_in);
        QFETCH(int, released_in);
        QFETCH(int, focus_after);
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        if (pressed_in >= 0) {
            f.ui.Text1[size_t(pressed_in)]->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[size_t(pressed_in)]);
            QTest::keyPress(f.ui.Text1[size_t(pressed_in)], Qt::Key_Return);
        }
        f.ui.Text1[size_t(released_in)]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[size_t(released_in)]);
        QTest::keyRelease(f.ui.Text1[size_t(released_in)], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[size_t(focus_after)]);
    }

    // Enter into a filled box selects its value, as Tab does: what is typed
    // next replaces it. The box left shows the start of its value again.
    void typing_after_enter_replaces_the_value_data() {
        QTest::addColumn<int>("from");
        const char* names[] = {"x1", "y1", "x2", "y2", "x3", "y3", "tip diameter"};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%s to %s", names[i], names[(i + 1) % 7]) << i;
    }
    void typing_after_enter_replaces_the_value() {
        QFETCH(int, from);
        const size_t to = size_t((from + 1) % 7);
        QStringList inputs = circle;
        inputs[from] = long_value;
        WindowFixture f(SettingsFile().inputs(inputs));
        QVERIFY(f.load_and_show());
        QLineEdit* left = f.ui.Text1[size_t(from)];
        left->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), left);
        left->end(false);
        const QString value = f.ui.Text1[to]->text();

        QTest::keyClick(left, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[to]);
        QCOMPARE(f.ui.Text1[to]->selectedText(), value);
        QTest::keyClicks(f.ui.Text1[to], QStringLiteral("7"));
        QCOMPARE(f.ui.Text1[to]->text(), QStringLiteral("7"));
        QCOMPARE(left->text(), long_value);
        QCOMPARE(left->cursorPosition(), 0);
    }

    // Enter held in the report box types a line break for each of the
    // key's repeats, as X11 delivers them (release and press pairs with one
    // time stamp, the first ones not marked as repeats).
    void enter_held_in_the_report_repeats() {
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        HeldKeyboard keyboard;
        QPlainTextEdit* report = f.ui.Text2;
        report->clear();
        report->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), report);
        QWindow* window = f.window->windowHandle();
        keyboard.down = true;
        const quint64 time = hold_key(window, Qt::Key_Return, 1000, 20);
        keyboard.down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, time + 30);
        QCOMPARE(report->toPlainText(), QString(21, u'\n'));
        QCOMPARE(QApplication::focusWidget(), report);
    }

    // A value wider than its box, once left, shows that it goes on: a mark
    // at the cut edge, and the whole value as the box's tool tip. The text
    // is unchanged; a value that fits has neither; while edited, the caret
    // decides what is seen.
    void a_value_wider_than_its_box_shows_that_it_goes_on() {
        QStringList inputs = circle;
        inputs[0] = long_value;
        WindowFixture f(SettingsFile().inputs(inputs));
        QVERIFY(f.load_and_show());
        auto* cut = qobject_cast<InputBox*>(f.ui.Text1[0]);
        auto* fitting = qobject_cast<InputBox*>(f.ui.Text1[1]);
        QVERIFY(cut && fitting);
        f.ui.Text1[2]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[2]);

        QCOMPARE(cut->text(), long_value);
        QCOMPARE(cut->cursorPosition(), 0);
        QVERIFY(cut->shows_cut_mark());
        QCOMPARE(cut->toolTip(), long_value);
        QVERIFY(!fitting->shows_cut_mark());
        QCOMPARE(fitting->toolTip(), QString());

        // Drawn over the cut edge only: the start looks as in a plain box.
        QLineEdit plain(long_value, f.form);
        plain.setGeometry(cut->geometry());
        plain.setFont(cut->font());
        plain.setPalette(cut->palette());
        plain.setCursorPosition(0);
        plain.show();
        const QImage marked = cut->grab().toImage();
        const QImage bare = plain.grab().toImage();
        QCOMPARE(marked.size(), bare.size());
        const int half = marked.width() / 2;
        QCOMPARE(marked.copy(0, 0, half, marked.height()), bare.copy(0, 0, half, bare.height()));
        QVERIFY(marked.copy(half, 0, marked.width() - half, marked.height()) !=
                bare.copy(half, 0, bare.width() - half, bare.height()));

        cut->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), cut);
        QVERIFY(!cut->shows_cut_mark());
        // Typed shorter, it fits: no tip; longer again, the tip follows.
        cut->setText(QStringLiteral("1.5"));
        QCOMPARE(cut->toolTip(), QString());
        cut->setText(long_value + QStringLiteral("1"));
        QCOMPARE(cut->toolTip(), long_value + QStringLiteral("1"));
    }

    // Enter moving the focus, held on the boxes, on a button and over a
    // message box: the window restored with its offsets shown.
    void enter_moves_to_the_next_input_box_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        QTest::newRow("x2 to y2") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier) << 3;
        QTest::newRow("tip diameter back to x1")
            << 6 << int(Qt::Key_Return) << int(Qt::NoModifier) << 0;
        QTest::newRow("keypad Enter") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Shift+Enter also forward")
            << 4 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 5;
        QTest::newRow("Ctrl+Enter also forward")
            << 5 << int(Qt::Key_Return) << int(Qt::ControlModifier) << 6;
        QTest::newRow("other keys stay") << 1 << int(Qt::Key_A) << int(Qt::NoModifier) << 1;
    }
    void enter_moves_to_the_next_input_box() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        WindowFixture f(offsets_shown_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        w.Text1[3]->setText(QStringLiteral("1")); // would change results if calculated
        w.Text1[size_t(from)]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.Text1[size_t(from)]);
        QTest::keyClick(w.Text1[size_t(from)], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), w.Text1[size_t(to)]);
        QCOMPARE(w.Label7->text(), QStringLiteral("20.142")); // Enter does not calculate
        QVERIFY(f.messages.shown.empty());
    }

    // Holding Enter down sends repeated presses and releases; only the
    // final, real release moves the focus, by one box.
    void held_enter_moves_the_focus_once() {
        WindowFixture f(offsets_shown_settings());
        QVERIFY(f.load_and_show());
        const FormControls& w = f.ui;
        w.Text1[1]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.Text1[1]);
        QTest::keyPress(w.Text1[1], Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
        QCOMPARE(QApplication::focusWidget(), w.Text1[1]);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.Text1[2]);
    }

    // Enter held on the save button as X11 delivers it: the press, then
    // release and press pairs with one time stamp each (the first ones not
    // marked as repeats), then the real release. One record, saved when the
    // key comes up; the confirmation is not closed by the key.
    void held_enter_on_a_button_acts_once_after_release_data() {
        QTest::addColumn<bool>("pressed_here");
        QTest::newRow("pressed on the button") << true;
        QTest::newRow("already down when the window got it") << false;
    }
    void held_enter_on_a_button_acts_once_after_release() {
        QFETCH(bool, pressed_here);
        WindowFixture f(offsets_shown_settings());
        QVERIFY(f.load_and_show());
        bool physically_down = true;
        KeyRepeatGuard guard([&](NativeKey) { return std::optional<bool>(physically_down); });
        qApp->installEventFilter(&guard);
        f.ui.Command5->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Command5);
        QWindow* window = f.window->windowHandle();

        const quint64 time = hold_key(window, Qt::Key_Return, 1000, 40, pressed_here);
        QVERIFY(f.messages.shown.empty());
        QVERIFY(!QFileInfo::exists(record_path(f.dir.path())));
        physically_down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, time + 30);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(pressed_here ? 1 : 0));
        QCOMPARE(read_bytes(record_path(f.dir.path())).count("Varnelo"), pressed_here ? 1 : 0);

        // Pressed again, it acts again.
        physically_down = true;
        send_key(window, QEvent::KeyPress, Qt::Key_Return, time + 500);
        physically_down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, time + 600);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(pressed_here ? 2 : 1));
    }

    // A message box that appears while Enter is held is not closed by the
    // key's repeats, only by a new press after the key was let go.
    void held_enter_does_not_close_a_message_box() {
        WindowFixture f(offsets_shown_settings());
        QVERIFY(f.load_and_show());
        bool physically_down = true;
        KeyRepeatGuard guard([&](NativeKey) { return std::optional<bool>(physically_down); });
        qApp->installEventFilter(&guard);
        quint64 time = 1000;
        send_key(f.window->windowHandle(), QEvent::KeyPress, Qt::Key_Return, time);

        const auto box = make_message_box(
            {QStringLiteral("保存しました。"), QStringLiteral("計測ﾃﾞｰﾀｰ保存"), MessageIcon::none},
            f.form);
        box->open();
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        QWindow* window = box->windowHandle();
        for (int i = 0; i < 20; ++i) {
            time += 40;
            send_key(window, QEvent::KeyRelease, Qt::Key_Return, time, i > 2);
            send_key(window, QEvent::KeyPress, Qt::Key_Return, time, i > 2);
            send_key(window, QEvent::KeyPress, Qt::Key_Return, time + 1, true);
        }
        physically_down = false;
        send_key(window, QEvent::KeyRelease, Qt::Key_Return, time + 30);
        QVERIFY(box->isVisible());
        physically_down = true;
        send_key(window, QEvent::KeyPress, Qt::Key_Return, time + 500);
        QTRY_VERIFY(!box->isVisible());
    }

  private:
    static SettingsFile offsets_shown_settings() {
        return SettingsFile().caption(QStringLiteral("新x3y3座標非表示"));
    }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
