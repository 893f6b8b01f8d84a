// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/window/main_window.h"

#include "core/numeric_text.h"
#include "platform/process_launcher.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "ui/common/japanese_font.h"
#include "ui/common/key_repeat_guard.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/input_box.h"
#include "ui/controls/input_limits.h"
#include "ui/controls/report_box.h"
#include "ui/controls/result_label.h"
#include "ui/saving/save_runner.h"
#include "ui/saving/storage_messages.h"
#include "ui/window/control_factory.h"
#include "ui/window/control_table.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <utility>

namespace varnelo {

// What a box holds survives the settings file whole.
static_assert(input_box_limit <= settings_line_limit);

namespace {

// These are the bounds for the result labels' point size. Command3 steps only while the size is
// below 50, and Command4 only while it is above 8.
constexpr qreal largest_result_font = 50;
constexpr qreal smallest_result_font = 8;

} // namespace

// The order of these calls matters. The later calls use the control pointers that build_controls
// binds, and add_tip_calibration puts its action on Text1[6]'s menu.
Form1::Form1(const FormServices& services, SaveRunner& saves, QWidget* parent)
    : QWidget(parent), stored_(services.stored), messages_(services.messages),
      launcher_(services.launcher), saves_(saves) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varnelo           Oskamur"));
    setFont(gothic_font(9));
    // The form's 7095 × 11415 twips divide by 15 to give a client area of 473 × 761 pixels.
    resize(twips_to_pixels(form_twips).size());
    build_controls();
    set_tab_order();
    add_tip_calibration();
    add_multi_point();
    add_tolerance();
}

Form1::~Form1() = default;

void Form1::build_controls() {
    // This stays null until Frame2's entry has been built. An in_frame entry listed before it
    // would be given a null parent.
    QWidget* frame = nullptr;
    for (const ControlDefinition& definition : control_table()) {
        QWidget* control =
            make_control(definition, definition.container == Container::in_frame ? frame : this);
        control->setObjectName(definition.name.toString());
        // Geometry is relative to the parent, so the twips of an in-frame control are measured
        // from Frame2's corner.
        control->setGeometry(twips_to_pixels(definition.twips));
        if (definition.font.points > 0) {
            const QFont font = gothic_font(definition.font.points, definition.font.bold);
            // A result label takes its font as the chosen font, whose point size Command3 and
            // Command4 later read and step. Other controls just get setFont.
            if (auto* result = qobject_cast<ResultLabel*>(control))
                result->set_chosen_font(font);
            else
                control->setFont(font);
        }
        if (!definition.accessible_name.isEmpty())
            control->setAccessibleName(definition.accessible_name.toString());
        if (definition.kind == ControlKind::frame)
            frame = control;
    }
    // Binding runs only after the whole table is built, because each lookup asserts that its name
    // exists.
    bind_controls();

    // Key events of the boxes and of every push button built so far, including those inside
    // Frame2, go through eventFilter, where enter_ handles the Enter key.
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(this);
    // Tab stops every eight average character widths, as in a Windows edit
    // control, so that the report's result line fits the box.
    Text2->setTabStopDistance(8 * QFontMetricsF(Text2->font()).averageCharWidth());
    // A paste cut at the report's limit is told in words, not only by a beep.
    connect(Text2, &ReportBox::text_cut, this, [this](qsizetype kept, qsizetype offered) {
        messages_.show_message(report_cut_message(kept, offered));
    });

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    // Only picking an entry runs the calculation; typed or set texts do not.
    connect(Combo1, &QComboBox::activated, this, &Form1::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Form1::Combo2_Click);
}

// findChild searches recursively, so it finds controls inside Frame2 too. Q_ASSERT checks only in
// debug builds; in a release build a missing name yields null.
template <class Control> Control* Form1::control(QStringView name) const {
    auto* found = findChild<Control*>(name.toString());
    Q_ASSERT(found);
    return found;
}

void Form1::bind_controls() {
    for (size_t i = 0; i < Text1.size(); ++i)
        Text1[i] = control<InputBox>(QStringLiteral("Text1(%1)").arg(i));
    Text2 = control<ReportBox>(u"Text2");
    Combo1 = control<EditableList>(u"Combo1");
    Combo2 = control<EditableList>(u"Combo2");
    Frame2 = control<QGroupBox>(u"Frame2");
    QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4,
                               &Command5, &Command6, &Command7};
    for (size_t i = 0; i < std::size(buttons); ++i)
        *buttons[i] = control<QPushButton>(QStringLiteral("Command%1").arg(i + 1));
    // Slot i holds the label numbered i+1; for example, slot 7 is bound to "Label8". The null
    // slots stand for Label5–7 and Label15, which are ResultLabels and are bound below.
    QLabel** labels[] = {&Label1,  &Label2,  &Label3, &Label4,  nullptr,  nullptr,
                         nullptr,  &Label8,  &Label9, &Label10, &Label11, &Label12,
                         &Label13, &Label14, nullptr, &Label16, &Label17};
    for (size_t i = 0; i < std::size(labels); ++i) {
        if (labels[i])
            *labels[i] = control<QLabel>(QStringLiteral("Label%1").arg(i + 1));
    }
    Label5 = control<ResultLabel>(u"Label5");
    Label6 = control<ResultLabel>(u"Label6");
    Label7 = control<ResultLabel>(u"Label7");
    for (size_t i = 0; i < Label15.size(); ++i)
        Label15[i] = control<ResultLabel>(QStringLiteral("Label15(%1)").arg(i));
}

void Form1::set_tab_order() {
    const QWidget* order[] = {Text1[0], Text1[1], Text1[2], Text1[3], Text1[4], Text1[5],
                              Text1[6], Command1, Command2, Command3, Command4, Combo1,
                              Combo2,   Text2,    Command5, Command6, Command7, Text1[0]};
    // Each entry is chained to the next one: 18 entries make 17 links. The closing Text1[0] sends
    // Tab from Command7 back to the first box.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

// The texts are copied as typed. Parsing and checking are left to compute_circle.
MeasurementInput Form1::read_inputs() const {
    MeasurementInput input;
    input.x1 = Text1[0]->text();
    input.y1 = Text1[1]->text();
    input.x2 = Text1[2]->text();
    input.y2 = Text1[3]->text();
    input.x3 = Text1[4]->text();
    input.y3 = Text1[5]->text();
    input.tip_diameter = Text1[6]->text();
    input.mode = Combo2->currentText();
    input.decimal_places = Combo1->currentText();
    return input;
}

void Form1::run_calculation(bool during_startup) {
    const MeasurementInput input = read_inputs();
    // Whether point 3's offsets show is captured once. The same value feeds the missing-input path
    // and the rounding below.
    const bool shown = offsets_shown_;

    const CalculationOutcome outcome = compute_circle(input);
    switch (outcome.kind) {
    case CalculationOutcome::Kind::missing_input:
        messages_.show_message(outcome.message);
        // No result is shown here, yet Label15 and Label16/17 still follow Command7's current
        // state.
        apply_offset_visibility(shown);
        return;
    case CalculationOutcome::Kind::rejected:
        // Rejections are reported, except arithmetic failures during start-up. In every case the
        // results already on display stay unchanged.
        if (!(during_startup && outcome.arithmetic_failure))
            messages_.show_message(outcome.message);
        return;
    case CalculationOutcome::Kind::computed:
        break;
    }

    const RoundingOutcome rounded = round_and_report(input, outcome.result, shown);
    if (rounded.display) {
        apply_display(*rounded.display);
        // This is recorded before show_verdict, because the strip judges the displayed diameter
        // from this input.
        displayed_input_ = input;
        show_verdict();
    } else if (rounded.failure && !during_startup)
        messages_.show_message(*rounded.failure);
}

void Form1::apply_display(const ResultDisplay& display) {
    Label5->set_result(display.centre_x);
    Label6->set_result(display.centre_y);
    Label7->set_result(display.diameter);
    Label15[0]->set_result(display.offset_x);
    Label15[1]->set_result(display.offset_y);
    // The text box takes CR LF as one line break.
    Text2->set_report(display.report);
    // The offsets' visibility comes from the rounding result, not straight from offsets_shown_.
    apply_offset_visibility(display.offsets_visible);
}

void Form1::apply_offset_visibility(bool shown) {
    // The casts give the initializer list a single element type. The two offset values and their
    // captions always show or hide together.
    for (QWidget* w : {static_cast<QWidget*>(Label15[0]), static_cast<QWidget*>(Label15[1]),
                       static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17)})
        w->setVisible(shown);
}

void Form1::Command1_Click() {
    run_calculation();
}
void Form1::Combo1_Click() {
    run_calculation();
}
void Form1::Combo2_Click() {
    run_calculation();
}

void Form1::step_result_font_size(qreal step, bool allowed) {
    // Only Label5 is stepped. The other four labels are then copied from it, and Label12 is
    // refreshed even when the step was refused. For example, at 50 Command3 leaves every label at
    // 50.
    if (allowed)
        Label5->set_chosen_point_size(Label5->chosen_point_size() + step);
    for (ResultLabel* follower : {Label6, Label7, Label15[0], Label15[1]})
        follower->set_chosen_point_size(Label5->chosen_point_size());
    show_font_size_text(number_text(float(Label5->chosen_point_size())));
}

void Form1::show_font_size_text(const QString& text) {
    Label12->setText(text);
    // Its accessible name says what the number is; the number is told apart.
    Label12->setAccessibleDescription(text);
}

void Form1::Command3_Click() {
    step_result_font_size(+1, Label5->chosen_point_size() < largest_result_font);
}

void Form1::Command4_Click() {
    step_result_font_size(-1, Label5->chosen_point_size() > smallest_result_font);
}

void Form1::Command7_Click() {
    // Any caption but the one that offers to show them (the design's, say)
    // means the offsets are hidden, and stay so after this press.
    offsets_shown_ = Command7->text() == offsets_hidden_caption();
    Command7->setText(offsets_shown_ ? offsets_shown_caption() : offsets_hidden_caption());
    paint_offset_toggle();
    // A new calculation runs so that the labels and the report follow the new state.
    run_calculation();
}

void Form1::paint_offset_toggle() {
    // Cyan is a fixed light colour: its caption gets a fixed dark colour. The
    // button face and its caption follow the desktop theme.
    const bool themed = Command7->text() == offsets_hidden_caption();
    QPalette palette = Command7->palette();
    palette.setColor(QPalette::Button, themed ? button_face() : QColor(colour::cyan));
    palette.setColor(QPalette::ButtonText, themed
                                               ? QApplication::palette().color(QPalette::ButtonText)
                                               : QColor(colour::dark_text));
    Command7->setPalette(palette);
}

void Form1::Text1_KeyUp(int index, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // As Tab does: the whole value is selected, so that typing replaces it.
    Text1[size_t(index < 6 ? index + 1 : 0)]->setFocus(Qt::TabFocusReason);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // enter_ decides what each event means for the Enter key. on_button consumes the event.
    // released_here is treated as a key event, and Text1_KeyUp is called for the box that sent it.
    switch (enter_.follow(watched, event)) {
    case EnterKey::Step::on_button:
        return true;
    case EnterKey::Step::released_here:
        for (size_t i = 0; i < Text1.size(); ++i) {
            if (watched == Text1[i])
                Text1_KeyUp(int(i), static_cast<QKeyEvent*>(event)->key());
        }
        break;
    default:
        break;
    }
    // Apart from on_button, each event still goes on to the watched control.
    return QWidget::eventFilter(watched, event);
}

} // namespace varnelo
