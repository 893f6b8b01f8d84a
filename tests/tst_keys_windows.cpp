// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// One key press, one action, on Windows' own key path: real keys on the
// window main() builds, on Qt's windows platform, with the application set
// up as main() sets it up (the key guard among it).
//
// Run under Wine on an X server (tests/keys_windows_x11.sh). The keys come
// from the X server's keyboard, pressed through XTest by xdotool, which Wine
// starts as it starts any program. Wine's X11 driver turns them into the
// WM_KEYDOWN and WM_KEYUP messages a keyboard driver gives, with the repeat
// bit of the server's own key repeat, and keeps GetKeyState and
// GetAsyncKeyState by them. Keys injected with SendInput would reach the
// same messages, but the X server never sees them: whenever the focus moves
// (a message box closing, another program) Wine takes the key state from the
// X server again and the "held" key is up, so a key held across a focus
// change could not be tested with them.

#include "tests/support/window_fixture.h"
#include "ui/common/message_presenter.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include <windows.h>

using namespace varnelo;

namespace {

const QStringList circle{"0", "0", "10", "0", "0", "10", "6"};
const QStringList empty{"", "", "", "", "", "", ""};

// What Wine's key state says, for the test's own waiting only.
bool key_down(WORD key) {
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Runs `xdotool ARGUMENTS` on the X server the program's windows are on,
// through the script keys_windows_x11.sh names: Wine starts a Unix program
// but does not wait for it, so the script leaves xdotool's exit status in a
// file, which this waits for (taking the program's messages meanwhile).
// Starts `xdotool ARGUMENTS` and returns the file in which it leaves its
// exit status, or an empty name if it could not start.
QString start_xdotool(const QString& arguments) {
    static int calls = 0;
    const QString script = qEnvironmentVariable("VARNELO_XDOTOOL");
    const QString status =
        qEnvironmentVariable("VARNELO_XDOTOOL_STATUS") + QStringLiteral("/%1").arg(++calls);
    if (script.isEmpty())
        return {};
    // Wine sees the Unix file system as drive Z:.
    const QString program = QStringLiteral("Z:") + QString(script).replace(u'/', u'\\');
    std::wstring command = (program + u' ' + status + u' ' + arguments).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return {};
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return QStringLiteral("Z:") + status;
}

bool succeeded(QFile& status) {
    return status.open(QIODevice::ReadOnly) && status.readAll().trimmed() == "0";
}

// Runs `xdotool ARGUMENTS` on the X server the program's windows are on,
// through the script keys_windows_x11.sh names: Wine starts a Unix program
// but does not wait for it, so the script leaves xdotool's exit status in a
// file, which this waits for (taking the program's messages meanwhile).
bool xdotool(const QString& arguments) {
    const QString status = start_xdotool(arguments);
    QFile done(status);
    return !status.isEmpty() && QTest::qWaitFor([&] { return done.exists(); }, 20000) &&
           succeeded(done);
}

// The same with the program busy: its thread takes no message until xdotool
// is done, so that what the keys did all waits in its queue.
bool xdotool_while_busy(const QString& arguments) {
    const QString status = start_xdotool(arguments);
    QFile done(status);
    for (int waited = 0; !status.isEmpty() && !done.exists() && waited < 20000; waited += 20)
        Sleep(20);
    return done.exists() && succeeded(done);
}

// A key as a hand gives it on the X server's keyboard: `name` is its X key
// name, `key` its virtual key, by which the test sees it arrive.
struct Key {
    const char* name;
    WORD key;
};
const Key enter{"Return", VK_RETURN};
const Key space{"space", VK_SPACE};
const Key escape{"Escape", VK_ESCAPE};

// Down, and back once the program has seen it go down.
[[nodiscard]] bool press(Key k) {
    return xdotool(QStringLiteral("keydown ") + k.name) &&
           QTest::qWaitFor([k] { return key_down(k.key); }, 5000);
}
[[nodiscard]] bool let_go(Key k) {
    return xdotool(QStringLiteral("keyup ") + k.name) &&
           QTest::qWaitFor([k] { return !key_down(k.key); }, 5000);
}
// A press as a person makes it: down, 100 ms, up, all in one xdotool, so
// that a slow start of xdotool cannot hold the key past the keyboard's
// repeat (660 ms). The caller waits for what the key does.
[[nodiscard]] bool tap(Key k) {
    return xdotool(QStringLiteral("keydown %1 sleep 0.1 keyup %1").arg(QLatin1String(k.name)));
}

// Counts the key events the program receives, whoever takes them: that the
// keys came at all, and repeated where they were held.
struct KeyEventCounter : QObject {
    KeyEventCounter() { qApp->installEventFilter(this); }
    int presses = 0, repeats = 0, releases = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return false;
        const bool press = event->type() == QEvent::KeyPress;
        if (press || event->type() == QEvent::KeyRelease) {
            const bool repeat = static_cast<QKeyEvent*>(event)->isAutoRepeat();
            presses += press && !repeat;
            repeats += press && repeat;
            releases += !press && !repeat;
        }
        return false;
    }
    // Until the keyboard has repeated the held key (the X server repeats a
    // key held past 660 ms, 25 times a second; Windows marks each repeat).
    [[nodiscard]] bool repeated() const {
        return QTest::qWaitFor([this] { return repeats >= 2; }, 10000);
    }
};

// The X window Wine's X11 driver made for a top-level window.
QString x_window(QWidget* window) {
    return QString::number(quintptr(GetPropW(HWND(window->winId()), L"__wine_x11_whole_window")));
}

// The message a start with empty inputs shows, as a box of the program's
// over the window, open and not blocking the test.
std::unique_ptr<QMessageBox> open_start_message(WindowFixture& f) {
    if (f.messages.shown.empty())
        return nullptr;
    auto box = make_message_box(f.messages.shown.front().message, f.window);
    box->open();
    if (!QTest::qWaitForWindowActive(box.get()))
        return nullptr;
    return box;
}

} // namespace

class KeysWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariable("VARNELO_XDOTOOL").isEmpty(),
                 "run by tests/keys_windows_x11.sh, which names xdotool");
    }

    // A key held on a button acts once, when the key comes up; held on a
    // message box's button with a second box after it (as a start shows
    // its messages), it closes the first box only. Each row holds the key
    // past the keyboard's repeat.
    void a_held_key_acts_once_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("on");
        QTest::newRow("Space on 計算実行") << QStringLiteral("space") << QStringLiteral("button");
        QTest::newRow("Enter on 計算実行") << QStringLiteral("Return") << QStringLiteral("button");
        QTest::newRow("Enter on the first of two message boxes")
            << QStringLiteral("Return") << QStringLiteral("boxes");
        QTest::newRow("Esc on the first of two message boxes")
            << QStringLiteral("Escape") << QStringLiteral("boxes");
    }
    void a_held_key_acts_once() {
        QFETCH(QString, key);
        QFETCH(QString, on);
        const Key k = key == QLatin1String("space")    ? space
                      : key == QLatin1String("Escape") ? escape
                                                       : enter;
        WindowFixture f(SettingsFile().inputs(on == QLatin1String("boxes") ? empty : circle));
        QVERIFY(f.load_and_show());
        if (on == QLatin1String("button")) {
            QPushButton* calculate = f.ui.Command1;
            calculate->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), calculate);
            const QSignalSpy clicked(calculate, &QPushButton::clicked);
            KeyEventCounter keys;
            QVERIFY(press(k));
            QVERIFY(keys.repeated());
            QCOMPARE(clicked.count(), 0);
            QVERIFY(let_go(k));
            QTRY_COMPARE(clicked.count(), 1);
            QVERIFY(tap(k));
            QTRY_COMPARE(clicked.count(), 2);
            return;
        }
        const auto first = open_start_message(f);
        QVERIFY(first);
        const auto second = make_message_box(f.messages.shown.front().message, f.window);
        connect(first.get(), &QDialog::finished, second.get(), &QDialog::open);
        KeyEventCounter keys;
        QVERIFY(press(k));
        QVERIFY(keys.repeated());
        QVERIFY(let_go(k));
        QTRY_VERIFY(!first->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(second.get()));
        QTest::qWait(200); // repeats still on their way would come now
        QVERIFY(second->isVisible());
        QVERIFY(tap(k));
        QTRY_VERIFY(!second->isVisible());
    }

    // A message box over the window, the focus in x1 behind it, closed by
    // Enter's press; then the same box again (the program's next message),
    // closed by a tap. Let go once the window is active again, the release
    // comes to the window but moves nothing, tapped or held past the
    // keyboard's repeat. Let go as soon as a hand does, the release may come
    // while no window of the program is active and never arrive: the next
    // box still closes on Enter. The next digit lands in x1.
    void enter_that_closed_a_message_box_moves_nothing_data() {
        QTest::addColumn<bool>("as_a_hand");
        QTest::addColumn<bool>("held");
        QTest::newRow("tapped, let go in the window") << false << false;
        QTest::newRow("held, let go in the window") << false << true;
        QTest::newRow("tapped as a hand taps") << true << false;
    }
    void enter_that_closed_a_message_box_moves_nothing() {
        QFETCH(bool, as_a_hand);
        QFETCH(bool, held);
        WindowFixture f(SettingsFile().inputs(empty));
        QVERIFY(f.load_and_show());
        f.ui.Text1[0]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        auto box = open_start_message(f);
        QVERIFY(box);

        KeyEventCounter keys;
        if (as_a_hand) {
            QVERIFY(tap(enter));
        } else {
            QVERIFY(press(enter));
            QTRY_VERIFY(!box->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(f.window));
            if (held)
                QVERIFY(keys.repeated());
            // Let go in the window: the X server's focus may still be on the
            // closed box's window, where the release would reach nobody.
            QVERIFY(xdotool(QStringLiteral("windowactivate --sync ") + x_window(f.window)));
            QVERIFY(let_go(enter));
            QTRY_COMPARE(keys.releases, 1);
        }
        QTRY_VERIFY(!box->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QTest::qWait(100); // a move of the focus would show by now
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        QCOMPARE(f.ui.input_texts(), empty);

        box = open_start_message(f);
        QVERIFY(box);
        QVERIFY(tap(enter));
        QTRY_VERIFY(!box->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[0]);
        QVERIFY(tap({"5", '5'}));
        QTRY_COMPARE(f.ui.Text1[0]->text(), QStringLiteral("5"));
        QCOMPARE(f.ui.Text1[1]->text(), QString());
    }

    // Enter typed into x1 twice while the program was busy, the key held
    // down the second time: the keys wait in the queue, and when the first
    // release comes to the window, the key is down again. Each press moves
    // the focus on, once its key comes up.
    void enter_typed_while_the_program_was_busy_acts_once_per_press() {
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        f.ui.Text1[0]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[0]);

        QVERIFY(xdotool_while_busy(
            QStringLiteral("keydown Return sleep 0.1 keyup Return sleep 0.1 keydown Return")));
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[1]);
        QVERIFY(let_go(enter));
        QTRY_COMPARE(QApplication::focusWidget(), f.ui.Text1[2]);
        QTest::qWait(100); // a third move would show by now
        QCOMPARE(QApplication::focusWidget(), f.ui.Text1[2]);
        QCOMPARE(f.ui.input_texts(), circle);
    }

    // Enter pressed on 計算実行, the operator switches to another program
    // while it is down and lets it go there: this program never gets the
    // release. Back in the window, the next press of Enter calculates, once.
    void a_key_let_go_in_another_program_leaves_the_next_press_acting_once() {
        WindowFixture f(SettingsFile().inputs(circle));
        QVERIFY(f.load_and_show());
        QPushButton* calculate = f.ui.Command1;
        calculate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), calculate);
        const QSignalSpy clicked(calculate, &QPushButton::clicked);

        KeyEventCounter keys;
        QVERIFY(press(enter));
        QVERIFY(xdotool(QStringLiteral("search --sync --classname varnelo-other-program "
                                       "windowactivate --sync")));
        QTRY_VERIFY(!QApplication::activeWindow());
        // Let go there, then back: one xdotool, so in this order.
        QVERIFY(
            xdotool(QStringLiteral("keyup Return windowactivate --sync ") + x_window(f.window)));
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QTRY_VERIFY(!key_down(VK_RETURN));
        QCOMPARE(keys.releases, 0);
        QTRY_COMPARE(QApplication::focusWidget(), calculate);
        QCOMPARE(clicked.count(), 0);

        QVERIFY(tap(enter));
        QTRY_COMPARE(clicked.count(), 1);
        QTest::qWait(100);
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(KeysWindowsTest)
#include "tst_keys_windows.moc"
