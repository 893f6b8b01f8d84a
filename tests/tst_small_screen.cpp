// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window on screens of every size and scale: the designed form where it
// fits, scroll bars where it does not, every control reachable.
#include "core/tolerance/tolerance_limits.h"
#include "storage/tolerance_file.h"
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"
#include "ui/multipoint/multi_point_dialog.h"
#include "ui/multipoint/point_table.h"
#include "ui/saving/storage_messages.h"
#include "ui/window/scrollable_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using namespace varnelo;

namespace {

// The screens the test platform offers, side by side: the size in device
// pixels and the scale, as the operators' screens are.
struct TestScreen {
    const char* name;
    int width, height;
    double scale;
};
constexpr TestScreen test_screens[] = {
    {"designed 1280x1024 at 100%", 1280, 1024, 1.0}, {"netbook 1024x600 at 100%", 1024, 600, 1.0},
    {"laptop 1366x768 at 100%", 1366, 768, 1.0},     {"full HD 1920x1080 at 150%", 1920, 1080, 1.5},
    {"QHD 2560x1440 at 200%", 2560, 1440, 2.0},      {"SVGA 800x600 at 200%", 800, 600, 2.0},
    {"SVGA 800x600 at 100%", 800, 600, 1.0},
};

// The offscreen platform reads its screens from a file named in the
// platform's options, which are separated by colons: the path must be
// relative, so that no drive letter splits it.
QByteArray offscreen_platform_with_test_screens(const QTemporaryDir& dir) {
    QByteArray screens;
    int left = 0;
    for (const TestScreen& s : test_screens) {
        if (!screens.isEmpty())
            screens += ",";
        // Scaled as on X11: by the screen's logical dots per inch.
        screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, )"
                                  R"("height": %4, "logicalDpi": %5, "dpr": 1})")
                       .arg(QLatin1String(s.name))
                       .arg(left)
                       .arg(s.width)
                       .arg(s.height)
                       .arg(qRound(96 * s.scale))
                       .toUtf8();
        left += s.width;
    }
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("{\"screens\": [" + screens + "]}") < 0)
        qFatal("cannot write the test screens");
    return "offscreen:configfile=" + QDir::current().relativeFilePath(path).toUtf8();
}

QScreen* screen_named(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// The form in its window on one screen, at the first start.
struct Window : WindowFixture {
    explicit Window(QScreen* screen) {
        window->setScreen(screen);
        window->move(screen->availableGeometry().topLeft() + QPoint(40, 40));
    }
    // Where a control lies in the visible part of the window.
    QRect shown_rect(const QWidget* control) const {
        return QRect(control->mapTo(window->viewport(), QPoint(0, 0)), control->size());
    }
};

const QSize designed_form = window_design::pixels(window_design::form_twips);

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void window_size_data() {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("size");
        const QSize content(473, 761);
        QTest::newRow("room to spare") << QSize(1272, 990) << content;
        QTest::newRow("exactly the room") << content << content;
        QTest::newRow("too low: a vertical bar beside") << QSize(1358, 740) << QSize(473 + 16, 740);
        QTest::newRow("too low and the bar too wide") << QSize(480, 500) << QSize(480, 500);
        QTest::newRow("too narrow: a horizontal bar below") << QSize(400, 900) << QSize(400, 777);
        QTest::newRow("too narrow, and the bar too low") << QSize(400, 770) << QSize(400, 770);
        QTest::newRow("too small both ways") << QSize(300, 200) << QSize(300, 200);
        // At the exact edges: as tall or as wide as the room, no bar; one
        // pixel over, a bar; a bar that just fits beside or below brings no
        // second one.
        QTest::newRow("exactly as tall as the room") << QSize(1000, 761) << content;
        QTest::newRow("exactly as wide as the room") << QSize(473, 900) << content;
        QTest::newRow("one pixel too low") << QSize(1000, 760) << QSize(489, 760);
        QTest::newRow("one pixel too narrow") << QSize(472, 1000) << QSize(472, 777);
        QTest::newRow("too low, and the bar just fits beside")
            << QSize(489, 760) << QSize(489, 760);
        QTest::newRow("too narrow, and the bar just fits below")
            << QSize(472, 777) << QSize(472, 777);
    }
    void window_size() {
        QFETCH(QSize, room);
        QFETCH(QSize, size);
        QCOMPARE(scrolling_window_size(QSize(473, 761), room, 16), size);
    }

    void every_control_is_reachable_on_every_screen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fits");
        for (const TestScreen& s : test_screens) {
            // Narrower than the form, the window scrolls both ways (see
            // window_size); the screen is there for the message boxes.
            if (s.width / s.scale < designed_form.width() + 16)
                continue;
            QTest::newRow(s.name) << QString::fromLatin1(s.name)
                                  << (s.height / s.scale >= designed_form.height() + 4);
        }
    }
    void every_control_is_reachable_on_every_screen() {
        QFETCH(QString, screen);
        QFETCH(bool, fits);
        QScreen* on = screen_named(screen);
        QVERIFY(on);
        Window w(on);
        QVERIFY(w.load_and_show());
        QCOMPARE(w.window->screen(), on);
        QVERIFY2(on->availableGeometry().contains(w.window->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(w.window->frameGeometry().x())
                                .arg(w.window->frameGeometry().y())
                                .arg(w.window->frameGeometry().width())
                                .arg(w.window->frameGeometry().height())));
        // The form itself is as designed, whatever the window around it.
        QCOMPARE(w.form->size(), designed_form);
        QCOMPARE(w.form->findChild<QWidget*>(u"Command2"_qs)->geometry(), QRect(32, 496, 417, 49));
        // The scroll bars follow the window's first layout, a moment after it shows.
        QTRY_COMPARE(w.window->verticalScrollBar()->isVisible(), !fits);
        QVERIFY(!w.window->horizontalScrollBar()->isVisible());
        if (fits) {
            QCOMPARE(w.window->size(), designed_form);
            return;
        }

        // The keyboard brings every control into view, the exit button too.
        for (const char* name : {"Command2", "Text1(0)", "Text2", "Command7", "Combo2"}) {
            auto* control = w.form->findChild<QWidget*>(QString::fromLatin1(name));
            control->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY2(w.window->viewport()->rect().contains(w.shown_rect(control)), name);
        }
        // So does Tab, through the whole order and round to the first box.
        QWidget* first = w.form->findChild<QWidget*>(u"Text1(0)"_qs);
        first->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(first->hasFocus());
        for (int stop = 0; stop < 17; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(w.form->isAncestorOf(focused));
            QTRY_VERIFY(w.window->viewport()->rect().contains(w.shown_rect(focused)));
        }
        QCOMPARE(QApplication::focusWidget(), first);

        // The mouse wheel scrolls the form.
        QScrollBar* bar = w.window->verticalScrollBar();
        bar->setValue(0);
        const QPointF at(w.window->viewport()->rect().center());
        QWheelEvent wheel(at, w.window->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.window->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
    }

    // With a tolerance set, the verdict strip below the results makes the
    // form taller. Where the screen has room the window is the whole form;
    // on a 1366x768 laptop screen it stays on the screen and scrolls, the
    // strip in view beside the results as the window opens, every control
    // reachable by the keyboard.
    void window_with_a_tolerance_fits_the_screen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fits");
        QTest::newRow("designed 1280x1024") << "designed 1280x1024 at 100%" << true;
        QTest::newRow("laptop 1366x768") << "laptop 1366x768 at 100%" << false;
        QTest::newRow("full HD at 150%") << "full HD 1920x1080 at 150%" << false;
    }
    void window_with_a_tolerance_fits_the_screen() {
        QFETCH(QString, screen);
        QFETCH(bool, fits);
        QScreen* on = screen_named(screen);
        QVERIFY(on);
        Window w(on);
        auto limits = read_tolerance(u"20"_qs, u"H7"_qs);
        QVERIFY(write_bytes(tolerance_path(w.dir.path()),
                            tolerance_content(std::get<ToleranceLimits>(limits))));
        QVERIFY(w.load_and_show());
        QVERIFY(w.form->tolerance());
        const QSize grown = designed_form + QSize(0, 64);
        QCOMPARE(w.form->size(), grown);
        QVERIFY2(on->availableGeometry().contains(w.window->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(w.window->frameGeometry().x())
                                .arg(w.window->frameGeometry().y())
                                .arg(w.window->frameGeometry().width())
                                .arg(w.window->frameGeometry().height())));
        QTRY_COMPARE(w.window->verticalScrollBar()->isVisible(), !fits);
        QVERIFY(!w.window->horizontalScrollBar()->isVisible());
        auto* strip = w.form->findChild<QWidget*>(u"ToleranceStrip"_qs);
        QVERIFY(strip);
        QVERIFY(w.window->viewport()->rect().contains(w.shown_rect(strip)));
        QVERIFY(w.window->viewport()->rect().contains(
            w.shown_rect(w.form->findChild<QWidget*>(u"Label7"_qs))));
        if (fits) {
            QCOMPARE(w.window->size(), grown);
            return;
        }
        QWidget* first = w.form->findChild<QWidget*>(u"Text1(0)"_qs);
        first->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(first->hasFocus());
        for (int stop = 0; stop < 17; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(w.form->isAncestorOf(focused));
            QTRY_VERIFY(w.window->viewport()->rect().contains(w.shown_rect(focused)));
        }
        QCOMPARE(QApplication::focusWidget(), first);
    }

    // The longest box the program shows, at the first start in the per-user
    // folder with both copies failed: on a screen too low for it the text
    // scrolls and the OK button stays on the screen; where it fits, it is
    // the box Qt makes.
    void message_box_keeps_its_button_on_the_screen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("800x600 at 200%: scrolls") << "SVGA 800x600 at 200%" << true;
        QTest::newRow("1280x1024 at 100%: as Qt makes it") << "designed 1280x1024 at 100%" << false;
    }
    void message_box_keeps_its_button_on_the_screen() {
        QFETCH(QString, screen);
        QFETCH(bool, scrolls);
        QScreen* on = screen_named(screen);
        QVERIFY(on);
        const QString from = QStringLiteral("/srv/計測/ライン2/varnelo/bin");
        const QString to = QStringLiteral("/home/operator/.local/share/varnelo");
        const QString reason =
            QStringLiteral("ほかのプログラムがこのファイルを使用中のため、保存できませんでした。"
                           "しばらく待ってからもう一度お試しください。");
        const Message message = files_copied_message(
            from, to, {},
            {{StoredFile::settings, from + QStringLiteral("/zofspcalc.ini"), reason},
             {StoredFile::records, from + QStringLiteral("/sp-dbase.txt"), reason}});
        const auto box = make_message_box(message, nullptr);
        box->setScreen(on);
        box->move(on->availableGeometry().topLeft() + QPoint(20, 20));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        const QRect room = on->availableGeometry();
        QVERIFY2(room.contains(box->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(box->frameGeometry().x())
                                .arg(box->frameGeometry().y())
                                .arg(box->frameGeometry().width())
                                .arg(box->frameGeometry().height())));
        QPushButton* ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
        QVERIFY(ok && ok->isVisible());
        QVERIFY(room.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // The whole text is there, and scrolling brings its end into view.
        auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_qs);
        QVERIFY(label);
        QCOMPARE(label->text(), message.prompt);
        auto* scroll = box->findChild<QScrollArea*>();
        QCOMPARE(scroll != nullptr, scrolls);
        if (scrolls) {
            QScrollBar* bar = scroll->verticalScrollBar();
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            const QPoint end = label->mapTo(scroll->viewport(), QPoint(0, label->height()));
            QVERIFY(end.y() <= scroll->viewport()->height());
            QVERIFY(label->width() <= scroll->viewport()->width());
        }
        QTRY_COMPARE(QApplication::focusWidget(), ok);
    }

    // A box too tall for the screen takes what the screen has, less the
    // frame a window manager puts round it: the style's title bar and a
    // border on every side, however thin a frame the window system reports
    // (2 pixels here). Frame included, it fits.
    void a_tall_box_leaves_room_for_its_frame_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("800x600 at 100%") << "SVGA 800x600 at 100%";
        QTest::newRow("800x600 at 200%") << "SVGA 800x600 at 200%";
    }
    void a_tall_box_leaves_room_for_its_frame() {
        QFETCH(QString, screen);
        QScreen* on = screen_named(screen);
        QVERIFY(on);
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("%1 行目: /srv/計測/ライン2/varnelo/bin/sp-dbase.txt "
                                    "を読み取れませんでした。")
                         .arg(i);
        const auto box = make_message_box(
            {lines.join(u'\n'), u"ファイルエラーです"_qs, MessageIcon::warning}, nullptr);
        box->setScreen(on);
        box->move(on->availableGeometry().topLeft() + QPoint(20, 20));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const int border =
            box->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, box.get());
        const int title = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box.get());
        QVERIFY(border > 0 && title > 0);
        const QRect room = on->availableGeometry();
        // The frame grows from where the box is placed: its top left corner
        // stays, the client area moves down and right by the title bar and
        // the border.
        const QRect framed(box->frameGeometry().topLeft(),
                           box->size() + QSize(2 * border, title + 2 * border));
        QVERIFY2(room.contains(framed), qPrintable(u"%1,%2 %3x%4"_qs.arg(framed.x())
                                                       .arg(framed.y())
                                                       .arg(framed.width())
                                                       .arg(framed.height())));
        // As tall as that leaves, and as wide: the text's lines are long.
        QCOMPARE(box->height(), room.height() - title - 2 * border);
        QCOMPARE(box->width(), room.width() - 2 * border);
    }

    // Until the window system tells the frame of the window (some never
    // do; here, a window without one stands in), a usual frame is allowed
    // for: the style's title bar and 4 pixels on every side. On a screen
    // too low for the form, the window takes the height that leaves, and
    // with such a frame round it, it fits.
    // A window the window system put over the screen's top left corner
    // (its title bar out of reach) is moved inside the available area.
    void a_window_over_the_top_left_corner_is_moved_inside() {
        QScreen* on = screen_named(u"designed 1280x1024 at 100%"_qs);
        QVERIFY(on);
        Window w(on);
        const QRect room = on->availableGeometry();
        w.window->move(room.topLeft() - QPoint(30, 30));
        QVERIFY(w.load_and_show());
        QVERIFY2(
            room.contains(w.window->frameGeometry()),
            qPrintable(
                u"%1,%2"_qs.arg(w.window->frameGeometry().x()).arg(w.window->frameGeometry().y())));
    }

    void a_window_whose_frame_is_not_told_leaves_room_for_one() {
        QScreen* on = screen_named(u"SVGA 800x600 at 100%"_qs);
        QVERIFY(on);
        Window w(on);
        w.window->setWindowFlag(Qt::FramelessWindowHint);
        QVERIFY(w.load_and_show());
        QVERIFY(w.window->windowHandle()->frameMargins().isNull());
        const int title =
            w.window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w.window);
        QVERIFY(title > 0);
        const QRect room = on->availableGeometry();
        QCOMPARE(w.window->height(), room.height() - title - 8);
        const QRect framed(w.window->frameGeometry().topLeft(),
                           w.window->size() + QSize(8, title + 8));
        QVERIFY2(room.contains(framed), qPrintable(u"%1,%2 %3x%4"_qs.arg(framed.x())
                                                       .arg(framed.y())
                                                       .arg(framed.width())
                                                       .arg(framed.height())));
        QTRY_VERIFY(w.window->verticalScrollBar()->isVisible());
    }

    // The tip calibration's reason for a large change, which the operator
    // confirms: whole on the screen, with the check box and 適用, on every
    // screen (it was cut to one line at 1280x1024 and 1366x768); the gauge
    // diameter being typed stays in view.
    void calibration_reason_is_readable_on_every_screen_data() {
        QTest::addColumn<QString>("screen");
        for (const TestScreen& s : test_screens) {
            if (s.width / s.scale >= designed_form.width() + 16)
                QTest::newRow(s.name) << QString::fromLatin1(s.name);
        }
    }
    void calibration_reason_is_readable_on_every_screen() {
        QFETCH(QString, screen);
        QScreen* on = screen_named(screen);
        QVERIFY(on);
        Window w(on);
        QVERIFY(w.load_and_show());
        for (int i = 0; i < 6; ++i)
            w.ui.Text1[size_t(i)]->setText(QStringList{"-7", "0", "7", "0", "0", "7"}[i]);
        w.ui.Text1[6]->setFocus();
        QTest::keyClick(w.ui.Text1[6], Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        auto* dialog = w.form->findChild<QDialog*>(u"TipCalibrationDialog"_qs);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* gauge = dialog->findChild<QLineEdit*>(u"gauge_diameter"_qs);
        QTest::keyClicks(gauge, u"25"_qs);
        auto* status = dialog->findChild<QLabel*>(u"status"_qs);
        QVERIFY(status->text().contains(u"10 % を超えています"_qs));
        const QRect room = on->availableGeometry();
        const auto inside = [&room](const QWidget* part) {
            return part->isVisible() &&
                   room.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()));
        };
        // Whole: as tall as its wrapped text, nothing of it cut by the
        // dialog, on the screen.
        QTRY_VERIFY2(
            status->height() >= status->heightForWidth(status->width()),
            qPrintable(
                u"%1 < %2"_qs.arg(status->height()).arg(status->heightForWidth(status->width()))));
        QCOMPARE(status->visibleRegion().boundingRect(), status->rect());
        QVERIFY2(inside(status), qPrintable(u"dialog %1,%2 %3x%4"_qs.arg(dialog->x())
                                                .arg(dialog->y())
                                                .arg(dialog->width())
                                                .arg(dialog->height())));
        QVERIFY(inside(dialog->findChild<QCheckBox*>(u"caution_confirmed"_qs)));
        QVERIFY(inside(dialog->findChild<QPushButton*>(u"apply"_qs)));
        QTRY_COMPARE(gauge->visibleRegion().boundingRect(), gauge->rect());
        dialog->reject();
    }

    void multi_point_dialog_fits_data();
    void multi_point_dialog_fits();
};

// The multi-point dialog with every row it can show, limits given and two
// verdicts worded: whole on a laptop's 1366x768, a netbook's 1024x600 and
// the scaled screens as wide, its verdicts unclipped, 保存 on the screen.
void SmallScreenTest::multi_point_dialog_fits_data() {
    QTest::addColumn<QString>("screen");
    for (const TestScreen& s : test_screens) {
        // The dialog is made at least 820 wide: narrower screens are
        // beyond it, with or without these rows.
        if (s.width / s.scale >= 1024)
            QTest::newRow(s.name) << QString::fromLatin1(s.name);
    }
}

void SmallScreenTest::multi_point_dialog_fits() {
    QFETCH(QString, screen);
    QScreen* on = screen_named(screen);
    QVERIFY(on);
    Window w(on);
    QVERIFY(w.load_and_show());
    QTest::keyClick(w.ui.Text1[0], Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = w.form->findChild<MultiPointDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->open_for(
        {u"7"_qs, u"-1"_qs, u"2"_qs, u"4"_qs, u"-3"_qs, u"-1"_qs, u"6"_qs, u"内径計測"_qs, u"3"_qs},
        std::get<ToleranceLimits>(read_tolerance(u"16"_qs, u"H7"_qs)));
    // Five points of a bore, one a little in: every figure and both
    // verdicts have something to say.
    dialog->findChild<PointTable*>()->set_rows(
        {{"7", "-1"}, {"2", "4"}, {"-3", "-1"}, {"2", "-6"}, {"5.9", "2"}});
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"calculate"_qs), Qt::LeftButton);
    auto* verdict = dialog->findChild<QLabel*>(u"verdict"_qs);
    auto* mating = dialog->findChild<QLabel*>(u"mating_verdict"_qs);
    QVERIFY(!verdict->text().isEmpty() && !mating->text().isEmpty());
    const QRect room = on->availableGeometry();
    QTRY_VERIFY2(room.contains(dialog->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4 in %5x%6"_qs.arg(dialog->frameGeometry().x())
                                .arg(dialog->frameGeometry().y())
                                .arg(dialog->frameGeometry().width())
                                .arg(dialog->frameGeometry().height())
                                .arg(room.width())
                                .arg(room.height())));
    for (QLabel* label : {verdict, mating}) {
        QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
        QCOMPARE(label->visibleRegion().boundingRect(), label->rect());
    }
    auto* save = dialog->findChild<QPushButton*>(u"save"_qs);
    QVERIFY(room.contains(QRect(save->mapToGlobal(QPoint(0, 0)), save->size())));
    dialog->reject();
}

int main(int argc, char* argv[]) {
    QTemporaryDir screens(QStringLiteral("small-screen-XXXXXX"));
    if (!screens.isValid())
        qFatal("cannot make a directory for the test screens");
    qputenv("QT_QPA_PLATFORM", offscreen_platform_with_test_screens(screens));
    QApplication app(argc, argv);
    SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screen.moc"
