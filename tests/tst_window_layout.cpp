// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Every control of the window where the design puts it: position and size
// (twips, 15 to a pixel), back colour, own font, alignment, design caption and
// place in the Tab order. The rows are typed from the design's layout table,
// not taken from the program's own control table, so that a changed number
// there shows up here.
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

// The design's colours, as RGB.
const QColor light_cyan(192, 255, 255);   // input boxes
const QColor light_yellow(255, 255, 192); // the three labels in Frame2
const QColor yellow(255, 255, 0);         // result labels
const QColor light_orange(255, 224, 192); // point-3 offset labels
// Labels without a colour of their own take the system's button face, as
// the window does.
const QColor button_face;

constexpr int no_tab_stop = -1;

// A control's own font: 0 points means the window's default.
struct Font {
    qreal points = 0;
    bool bold = false;
};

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

} // namespace

Q_DECLARE_METATYPE(Font)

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
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips"); // left, top, width, height
        QTest::addColumn<QColor>("back"); // invalid: no colour of its own to check
        QTest::addColumn<Font>("font");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab_index");
        const QString window = QStringLiteral("Form1");
        const QString frame = QStringLiteral("Frame2");
        const QColor none;
        const Font window_font;
        const Font input_font{15.75, true};
        const Font result_font{36, false};
        const Font twelve{12, false};
        const bool centred = true;
        const bool left = false;
        const QString empty;
        // clang-format off
        QTest::newRow("Label1") << window << QRect(960, 120, 3255, 1695) << button_face << window_font << left << QStringLiteral("計測値  X                  Y") << no_tab_stop;
        QTest::newRow("Label2") << window << QRect(720, 600, 135, 255) << button_face << window_font << left << QStringLiteral("１") << no_tab_stop;
        QTest::newRow("Label3") << window << QRect(720, 1080, 135, 255) << button_face << window_font << left << QStringLiteral("２") << no_tab_stop;
        QTest::newRow("Label4") << window << QRect(720, 1680, 135, 255) << button_face << window_font << left << QStringLiteral("３") << no_tab_stop;
        QTest::newRow("Text1(0)") << window << QRect(960, 360, 1575, 615) << light_cyan << input_font << left << empty << 0;
        QTest::newRow("Text1(1)") << window << QRect(2520, 360, 1575, 615) << light_cyan << input_font << left << empty << 1;
        QTest::newRow("Text1(2)") << window << QRect(960, 960, 1575, 615) << light_cyan << input_font << left << empty << 2;
        QTest::newRow("Text1(3)") << window << QRect(2520, 960, 1575, 615) << light_cyan << input_font << left << empty << 3;
        QTest::newRow("Text1(4)") << window << QRect(960, 1560, 1575, 615) << light_cyan << input_font << left << empty << 4;
        QTest::newRow("Text1(5)") << window << QRect(2520, 1560, 1575, 615) << light_cyan << input_font << left << empty << 5;
        QTest::newRow("Label14") << window << QRect(4200, 120, 1575, 255) << button_face << window_font << centred << QStringLiteral("接触子直径") << no_tab_stop;
        QTest::newRow("Text1(6)") << window << QRect(4560, 360, 1575, 615) << light_cyan << input_font << left << QStringLiteral("6") << 6;
        QTest::newRow("Combo2") << window << QRect(4560, 1200, 1575, 300) << none << window_font << left << QStringLiteral("内径計測") << 12;
        QTest::newRow("Command1") << window << QRect(840, 2220, 3615, 735) << none << window_font << left << QStringLiteral("中心点 XY 半径R 計算実行") << 7;
        QTest::newRow("Label8") << window << QRect(720, 3600, 255, 255) << button_face << window_font << left << QStringLiteral("X") << no_tab_stop;
        QTest::newRow("Label5") << window << QRect(1080, 3000, 3255, 975) << yellow << result_font << left << empty << no_tab_stop;
        QTest::newRow("Label9") << window << QRect(720, 4560, 255, 255) << button_face << window_font << left << QStringLiteral("Y") << no_tab_stop;
        QTest::newRow("Label6") << window << QRect(1080, 4080, 3255, 975) << yellow << result_font << left << empty << no_tab_stop;
        QTest::newRow("Label10") << window << QRect(720, 5520, 255, 255) << button_face << window_font << left << QStringLiteral("D") << no_tab_stop;
        QTest::newRow("Label7") << window << QRect(1080, 5160, 3255, 975) << yellow << result_font << left << empty << no_tab_stop;
        QTest::newRow("Frame2") << window << QRect(4800, 1800, 1335, 3375) << none << window_font << left << QStringLiteral("計算値") << no_tab_stop;
        QTest::newRow("Combo1") << window << QRect(5040, 4560, 855, 300) << none << window_font << left << QStringLiteral("4") << 11;
        QTest::newRow("Command7") << window << QRect(4800, 5280, 2055, 735) << none << window_font << left << QStringLiteral("新X3Y3座標非表示") << 16;
        QTest::newRow("Label16") << window << QRect(480, 6240, 1335, 255) << button_face << window_font << left << QStringLiteral("x3新座標") << no_tab_stop;
        QTest::newRow("Label15(0)") << window << QRect(360, 6480, 3255, 975) << light_orange << Font{} << left << empty << no_tab_stop;
        QTest::newRow("Label17") << window << QRect(3840, 6240, 1335, 255) << button_face << window_font << left << QStringLiteral("ｙ3新座標") << no_tab_stop;
        QTest::newRow("Label15(1)") << window << QRect(3720, 6480, 3255, 975) << light_orange << Font{} << left << empty << no_tab_stop;
        QTest::newRow("Command2") << window << QRect(480, 7440, 6255, 735) << none << window_font << left << QStringLiteral("終了") << 8;
        QTest::newRow("Command5") << window << QRect(600, 8280, 3015, 615) << none << window_font << left << QStringLiteral("計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力") << 14;
        QTest::newRow("Command6") << window << QRect(3600, 8280, 3135, 615) << none << window_font << left << QStringLiteral("記録ﾃﾞｰﾀﾌｧｲﾙ表示") << 15;
        QTest::newRow("Text2") << window << QRect(480, 8880, 6135, 2295) << none << twelve << left << empty << 13;
        QTest::newRow("Label11") << frame << QRect(120, 240, 1095, 255) << light_yellow << window_font << centred << QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ") << no_tab_stop;
        QTest::newRow("Label12") << frame << QRect(120, 480, 1095, 1935) << light_yellow << twelve << centred << QStringLiteral("36") << no_tab_stop;
        QTest::newRow("Command3") << frame << QRect(240, 1080, 855, 495) << none << window_font << left << QStringLiteral("大") << 9;
        QTest::newRow("Command4") << frame << QRect(240, 1680, 855, 495) << none << window_font << left << QStringLiteral("小") << 10;
        QTest::newRow("Label13") << frame << QRect(120, 2520, 1095, 735) << light_yellow << window_font << centred << QStringLiteral("小数桁数") << no_tab_stop;
        // clang-format on
    }
    void control_follows_the_design() {
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        QFETCH(QColor, back);
        QFETCH(Font, font);
        QFETCH(bool, centred);
        QFETCH(QString, text);
        QFETCH(int, tab_index);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const auto* control = form->form->findChild<QWidget*>(name);
        QVERIFY2(control, "no control of this name");

        QCOMPARE(control->parentWidget()->objectName(), container);
        const QRect pixels(twips.left() / 15, twips.top() / 15, twips.width() / 15,
                           twips.height() / 15);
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
        QCOMPARE(design_text(control), text);

        QCOMPARE(tab_round.indexOf(name), tab_index);
    }

    // Every control the window has is in the table above, and the Tab round
    // holds the seventeen that take the focus.
    void nothing_beyond_the_design() {
        QCOMPARE(tab_round.size(), 17);
        QCOMPARE(form->form->size(), QSize(7095 / 15, 11415 / 15));
        QStringList named;
        for (const QWidget* child : form->form->findChildren<QWidget*>()) {
            if (control_name.match(child->objectName()).hasMatch())
                named << child->objectName();
        }
        QCOMPARE(named.size(), 36);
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
