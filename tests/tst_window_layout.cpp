// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Every control of the window where the design puts it (window_design.h):
// kind, position and size, back colour, own font, alignment, design caption
// and place in the Tab order.
#include "tests/support/window_design.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace varnelo;

namespace {

QString design_text(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (auto* report = qobject_cast<const QPlainTextEdit*>(control))
        return report->toPlainText();
    return QStringLiteral("<no text>");
}

// The colour a control shows behind its text, and the text's colour.
std::pair<QColor, QColor> colours_of(const QWidget* control) {
    const QPalette& palette = control->palette();
    if (qobject_cast<const QLineEdit*>(control))
        return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
    return {palette.color(QPalette::Window), palette.color(QPalette::WindowText)};
}

bool is_of_kind(const QWidget* control, window_design::Kind kind) {
    using K = window_design::Kind;
    switch (kind) {
    case K::label:
        return qobject_cast<const QLabel*>(control) && !qobject_cast<const ResultLabel*>(control);
    case K::result:
        return qobject_cast<const ResultLabel*>(control);
    case K::input:
        return qobject_cast<const QLineEdit*>(control);
    case K::list:
        return qobject_cast<const QComboBox*>(control);
    case K::button:
        return qobject_cast<const QPushButton*>(control);
    case K::frame:
        return qobject_cast<const QGroupBox*>(control);
    case K::report:
        return qobject_cast<const QPlainTextEdit*>(control);
    }
    return false;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    // The Tab key's round, walked once on the design-time window.
    void initTestCase() {
        form.reset(new WindowFixture);
        form->window->show();
        QVERIFY(QTest::qWaitForWindowActive(form->window));
        form->ui.Text1[0]->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form->ui.Text1[0]);
        for (int i = 0; i < 40; ++i) {
            const QString name = focused_control();
            if (tab_round.contains(name))
                break;
            tab_round << name;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(focused_control(), QStringLiteral("Text1(0)")); // the round closes
    }
    void cleanupTestCase() { form.reset(); }

    void control_follows_the_design_data() {
        QTest::addColumn<window_design::Control>("design");
        for (const window_design::Control& c : window_design::controls())
            QTest::newRow(qPrintable(c.name)) << c;
    }
    void control_follows_the_design() {
        QFETCH(window_design::Control, design);
        const QString& name = design.name;
        const QRect& twips = design.twips;
        const QColor& back = design.back;
        const window_design::Font& font = design.font;
        const bool centred = design.centred;
        const auto* control = form->form->findChild<QWidget*>(name);
        QVERIFY2(control, "no control of this name");
        QVERIFY(is_of_kind(control, design.kind));

        QCOMPARE(control->parentWidget()->objectName(), design.container);
        const QRect pixels = window_design::pixels(twips);
        QCOMPARE(pixels.left() * 15, twips.left()); // every design value is whole pixels
        QCOMPARE(pixels.height() * 15, twips.height());
        QCOMPARE(control->geometry(), pixels);

        const auto [shown_back, shown_text] = colours_of(control);
        if (back.isValid() || qobject_cast<const QLabel*>(control)) {
            const QColor expected =
                back.isValid() ? back : QApplication::palette().color(QPalette::Button);
            QCOMPARE(shown_back, expected);
            if (auto* label = qobject_cast<const QLabel*>(control))
                QVERIFY(label->autoFillBackground()); // the colour is drawn
        }
        if (back.isValid()) { // a fixed light colour: its text stays dark under any theme
            QVERIFY2(shown_text.lightness() < 64, qPrintable(shown_text.name()));
        }

        if (font.points > 0) {
            const auto* result = qobject_cast<const ResultLabel*>(control);
            QCOMPARE(result ? result->chosen_point_size() : control->font().pointSizeF(),
                     font.points);
            QCOMPARE(control->font().bold(), font.bold);
        }
        if (auto* label = qobject_cast<const QLabel*>(control)) {
            QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), centred);
            QCOMPARE(bool(label->alignment() & Qt::AlignLeft), !centred);
        }
        QCOMPARE(design_text(control), design.caption);

        QCOMPARE(tab_round.indexOf(name), design.tab_index);
    }

    // Every control the window has is in the design's table, and the Tab round
    // holds the seventeen that take the focus.
    void nothing_beyond_the_design() {
        QCOMPARE(tab_round.size(), 17);
        QCOMPARE(form->form->size(), window_design::pixels(window_design::form_twips));
        QStringList named;
        for (const QWidget* child : form->form->findChildren<QWidget*>()) {
            if (control_name.match(child->objectName()).hasMatch())
                named << child->objectName();
        }
        QCOMPARE(named.size(), 36);
        QCOMPARE(qsizetype(window_design::controls().size()), 36);
        named.removeDuplicates();
        QCOMPARE(named.size(), 36);
    }

  private:
    // The table's name of the control that has the focus: an editable list's
    // text field has it on behalf of the list.
    static QString focused_control() {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (control_name.match(w->objectName()).hasMatch())
                return w->objectName();
        }
        return {};
    }
    static inline const QRegularExpression control_name{QStringLiteral(
        "^(Text1\\(\\d\\)|Text2|Label\\d+(\\(\\d\\))?|Command\\d|Combo\\d|Frame2)$")};

    std::unique_ptr<WindowFixture> form;
    QStringList tab_round;
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
