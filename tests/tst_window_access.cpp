// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window as an operator meets it: input boxes that show the start of a
// value they are not editing, a focus mark seen from a step away under light
// and dark themes, and a spoken name for every control the keyboard reaches.
#include "tests/support/palettes.h"
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"
#include "ui/controls/editable_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace varnelo;

namespace {

// A window whose settings restore a calculable measurement.
struct Window : WindowFixture {
    Window() : WindowFixture(SettingsFile()) {}
    QWidget* control(const QString& name) const { return form_control<QWidget>(*form, name); }
    template <class Control> Control* control(const QString& name) const {
        return form_control<Control>(*form, name);
    }
};

[[nodiscard]] bool focus(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([control] { return control->hasFocus(); });
}

// Types `text` as key presses, Japanese characters included.
void type(QWidget* control, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The left part of a box as drawn, where its first characters stand.
QImage left_part(QLineEdit* box, int width) {
    const QImage drawn = box->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    return drawn.copy(QRect(0, 0, int(width * ratio), drawn.height()));
}

bool is_japanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xFF66 && u <= 0xFF9F);
}

QString accessible(QWidget* control, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(what) : QString();
}

// The controls the keyboard reaches, in the window's Tab order.
QList<QWidget*> tab_stops(QWidget* form) {
    QList<QWidget*> stops;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(form))
            stops << w;
    }
    return stops;
}

QPalette light_palette() {
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return light;
}

// Points at the middle of each edge of `size`, `depth` pixels in from it.
QList<QPoint> edge_points(QSize size, int depth) {
    return {QPoint(size.width() / 2, depth), QPoint(size.width() / 2, size.height() - 1 - depth),
            QPoint(depth, size.height() / 2), QPoint(size.width() - 1 - depth, size.height() / 2)};
}

} // namespace

class WindowAccessTest : public QObject {
    Q_OBJECT
  private slots:
    void boxes_show_their_start_when_left_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave_by");
        QTest::newRow("negative x1, Tab") << u"Text1(0)"_qs << u"-98765.432"_qs << u"tab"_qs;
        QTest::newRow("six-digit y2, Tab") << u"Text1(3)"_qs << u"123456.789"_qs << u"tab"_qs;
        QTest::newRow("tip diameter, Shift+Tab")
            << u"Text1(6)"_qs << u"-0.000012345678"_qs << u"backtab"_qs;
        QTest::newRow("negative x3, Enter") << u"Text1(4)"_qs << u"-98765.432"_qs << u"enter"_qs;
        QTest::newRow("negative y3, mouse") << u"Text1(5)"_qs << u"-98765.432"_qs << u"mouse"_qs;
        QTest::newRow("mode list, Tab")
            << u"Combo2"_qs << u"外径計測を長い名前で書いたもの"_qs << u"tab"_qs;
        QTest::newRow("places list, mouse") << u"Combo1"_qs << u"-123456"_qs << u"mouse"_qs;
    }
    void boxes_show_their_start_when_left() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, leave_by);
        Window w;
        QVERIFY(w.load_and_show());
        QWidget* control = w.control(name);
        auto* list = qobject_cast<QComboBox*>(control);
        QLineEdit* box = list ? list->lineEdit() : qobject_cast<QLineEdit*>(control);
        QVERIFY(box);
        QVERIFY(focus(w.control(u"Command1"_qs)));

        // What the start of the value looks like in a box that shows it.
        const QString start = typed.left(3);
        box->setText(start);
        const int start_width = QFontMetrics(box->font()).horizontalAdvance(start);
        const QImage expected = left_part(box, start_width);

        QVERIFY(focus(control));
        box->selectAll();
        type(box, typed);
        QCOMPARE(box->text(), typed);
        // The value is wider than the box: typing has scrolled its start away.
        QVERIFY(QFontMetrics(box->font()).horizontalAdvance(typed) > box->width());
        QCOMPARE(box->cursorPosition(), typed.size());
        QVERIFY(left_part(box, start_width) != expected);

        if (leave_by == u"tab")
            QTest::keyClick(control, Qt::Key_Tab);
        else if (leave_by == u"backtab")
            QTest::keyClick(control, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (leave_by == u"enter")
            QTest::keyClick(control, Qt::Key_Return);
        else
            QTest::mouseClick(w.control(u"Text2"_qs), Qt::LeftButton);
        QTRY_VERIFY(!control->hasFocus());

        QCOMPARE(box->cursorPosition(), 0);
        QCOMPARE(left_part(box, start_width), expected);
    }

    void a_text_the_program_sets_shows_its_start() {
        Window w;
        QVERIFY(w.load_and_show());
        auto* box = w.control<QLineEdit>(u"Text1(2)"_qs);
        QVERIFY(!box->hasFocus());
        box->setText(u"-98765.432"_qs);
        QCOMPARE(box->cursorPosition(), 0);
        box->insert(u"1"_qs); // as an assistive tool may
        QCOMPARE(box->cursorPosition(), 0);
    }

    void the_caret_stays_while_the_operator_edits() {
        Window w;
        QVERIFY(w.load_and_show());
        auto* box = w.control<QLineEdit>(u"Text1(0)"_qs);
        QVERIFY(focus(box));
        box->selectAll();
        type(box, u"-98765.432"_qs);
        QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(box->cursorPosition(), 9);

        // Another window in front and back again: the operator goes on
        // where the caret was.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(box->cursorPosition(), 9);
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->cursorPosition(), 9);
    }

    // Command7 speaks the caption it shows, here the one the settings
    // restore; the others their names from the design.
    void every_control_has_a_spoken_name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        for (const window_design::Control& c : window_design::controls()) {
            if (c.tab_index != window_design::no_tab_stop && c.name != u"Command7"_qs)
                QTest::newRow(qPrintable(c.name)) << c.name << c.spoken;
        }
        QTest::newRow("Command7") << u"Command7"_qs << u"新x3y3座標表示"_qs;
    }
    void every_control_has_a_spoken_name() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        Window w;
        QVERIFY(w.load_and_show());
        QWidget* control = w.control(name);
        QVERIFY(control);
        QCOMPARE(accessible(control, QAccessible::Name), spoken);
    }

    void spoken_names_are_japanese_unique_and_hold_no_value() {
        Window w;
        QVERIFY(w.load_and_show());
        const QList<QWidget*> stops = tab_stops(w.form);
        QCOMPARE(stops.size(), 17);
        QSet<QString> names;
        for (QWidget* control : stops) {
            const QString name = accessible(control, QAccessible::Name);
            QVERIFY2(std::any_of(name.begin(), name.end(), is_japanese),
                     qPrintable(control->objectName() + u": "_qs + name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
        // The values are told as values: the entry shown, the text typed.
        QCOMPARE(accessible(w.control(u"Combo2"_qs), QAccessible::Value), u"内径計測"_qs);
        // Where the caret is, in a list's edit field, the list's name is told too.
        QCOMPARE(accessible(w.control<QComboBox>(u"Combo2"_qs)->lineEdit(), QAccessible::Name),
                 u"測定モード"_qs);
        QCOMPARE(accessible(w.control(u"Combo1"_qs), QAccessible::Value), u"3"_qs);
        QCOMPARE(accessible(w.control(u"Text1(2)"_qs), QAccessible::Value), u"10"_qs);
        // The font size the buttons change is told after its name.
        QWidget* size = w.control(u"Label12"_qs);
        QCOMPARE(accessible(size, QAccessible::Name), u"結果の文字サイズ"_qs);
        QCOMPARE(accessible(size, QAccessible::Description), u"36"_qs);
        QTest::mouseClick(w.control(u"Command3"_qs), Qt::LeftButton);
        QCOMPARE(accessible(size, QAccessible::Description), u"37"_qs);
    }

    // A screen reader walks the window's tree from the top: every control
    // the keyboard reaches is in it, and each child is found again at the
    // index its parent gives it, so that moving to the next or previous one
    // lands where it should.
    void the_tree_a_screen_reader_walks_reaches_every_control() {
        Window w;
        QVERIFY(w.load_and_show());
        QSet<QObject*> reached;
        QStringList wrong;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                   int depth) {
            if (depth > 6 || reached.contains(node->object()))
                return;
            reached << node->object();
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (!child) {
                    wrong << u"%1: child %2 missing"_qs.arg(node->object()->objectName()).arg(i);
                    continue;
                }
                if (node->indexOfChild(child) != i)
                    wrong << u"%1: child %2 at %3"_qs.arg(node->object()->objectName())
                                 .arg(i)
                                 .arg(node->indexOfChild(child));
                walk(child, depth + 1);
            }
        };
        walk(QAccessible::queryAccessibleInterface(w.window), 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_qs)));
        for (QWidget* stop : tab_stops(w.form))
            QVERIFY2(reached.contains(stop), qPrintable(stop->objectName()));
    }

    // A drop-down list as a screen reader meets it: its entries and its edit
    // field below it, the edit field found under the pointer, and the list
    // opened and closed by its action.
    void a_list_opens_to_its_entries_for_a_screen_reader_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Combo1") << u"Combo1"_qs
                                << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("Combo2") << u"Combo2"_qs << QStringList{u"内径計測"_qs, u"外径計測"_qs};
    }
    void a_list_opens_to_its_entries_for_a_screen_reader() {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        Window w;
        QVERIFY(w.load_and_show());
        auto* list = w.control<QComboBox>(name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->childCount(), 2);
        QAccessibleInterface* shown = face->child(0);
        QAccessibleInterface* edit = face->child(1);
        QVERIFY(shown && edit);
        QCOMPARE(shown->object(), list->view());
        QCOMPARE(edit->object(), list->lineEdit());
        QCOMPARE(edit->role(), QAccessible::EditableText);
        QVERIFY(!face->child(2));
        const QPoint on_edit = list->lineEdit()->mapToGlobal(list->lineEdit()->rect().center());
        QCOMPARE(face->childAt(on_edit.x(), on_edit.y()), edit);
        const QPoint outside = list->mapToGlobal(QPoint(-5, -5));
        QVERIFY(!face->childAt(outside.x(), outside.y()));
        QVERIFY(focus(list));
        QCOMPARE(face->focusChild(), edit);

        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(actions);
        QVERIFY(face->state().expandable);
        QVERIFY(!face->state().expanded);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(list->view()->isVisible());
        QVERIFY(face->state().expanded);
        QStringList spoken;
        for (int i = 0; i < shown->childCount(); ++i)
            spoken << shown->child(i)->text(QAccessible::Name);
        QCOMPARE(spoken, entries);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!list->view()->isVisible());
        QVERIFY(!face->state().expanded);
    }

    // Each child of a drop-down list is found again at the index the list
    // gives it: the list of entries first, the edit field second. A screen
    // reader steps between siblings by these indexes.
    void a_list_gives_each_child_its_own_index_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("edit_field");
        QTest::newRow("0: the list of entries") << 0 << false;
        QTest::newRow("1: the edit field") << 1 << true;
    }
    void a_list_gives_each_child_its_own_index() {
        QFETCH(int, index);
        QFETCH(bool, edit_field);
        QWidget window;
        auto* list = new EditableList(&window);
        list->addItems({u"内径計測"_qs, u"外径計測"_qs});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        QVERIFY(face);
        QObject* expected = edit_field ? static_cast<QObject*>(list->lineEdit()) : list->view();
        QAccessibleInterface* child = face->child(index);
        QVERIFY(child);
        QCOMPARE(child->object(), expected);
        QCOMPARE(face->indexOfChild(child), index);
        QCOMPARE(face->indexOfChild(QAccessible::queryAccessibleInterface(expected)), index);
        // Nothing else is the list's child.
        QCOMPARE(face->indexOfChild(QAccessible::queryAccessibleInterface(&window)), -1);
    }

    void the_focus_mark_is_seen_under_light_and_dark_themes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        for (bool dark : {false, true}) {
            for (const char* name : {"Text1(0)", "Text1(6)", "Combo1", "Combo2", "Command1",
                                     "Command3", "Command7", "Text2"}) {
                const QString row = QString::fromLatin1(name) + (dark ? u" dark"_qs : u" light"_qs);
                QTest::newRow(qPrintable(row)) << QString::fromLatin1(name) << dark;
            }
        }
    }
    void the_focus_mark_is_seen_under_light_and_dark_themes() {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark ? dark_palette() : light_palette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        Window w;
        QVERIFY(w.load_and_show());
        QWidget* control = w.control(name);
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);

        QVERIFY(focus(w.control(u"Text1(1)"_qs)));
        const QImage unfocused = control->grab().toImage();
        QVERIFY(focus(control));
        const QImage focused = control->grab().toImage();
        const qreal ratio = focused.devicePixelRatio();
        // Two pixels deep on every edge, the mark is the highlight colour,
        // and without the focus the edge looks different.
        for (int depth : {0, 1}) {
            for (const QPoint& p : edge_points(control->size(), depth)) {
                const QPoint pixel = p * ratio;
                QCOMPARE(focused.pixelColor(pixel), highlight);
                QVERIFY2(unfocused.pixelColor(pixel) != highlight,
                         qPrintable(u"%1,%2"_qs.arg(p.x()).arg(p.y())));
            }
        }
        // A frame, not a fill: the control shows through.
        const QPoint centre = QPoint(control->width() / 2, control->height() / 2) * ratio;
        QVERIFY(focused.pixelColor(centre) != highlight);
    }
};

QTEST_MAIN(WindowAccessTest)
#include "tst_window_access.moc"
