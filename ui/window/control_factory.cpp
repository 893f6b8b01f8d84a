// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/window/control_factory.h"

#include "ui/controls/editable_list.h"
#include "ui/controls/flat_colour_button.h"
#include "ui/controls/focus_mark.h"
#include "ui/controls/input_box.h"
#include "ui/controls/input_limits.h"
#include "ui/controls/report_box.h"
#include "ui/controls/result_label.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varnelo {

// The application palette's button colour, used as the back colour of labels that give none of
// their own.
QColor button_face() {
    return QApplication::palette().color(QPalette::Button);
}

namespace {

// Shared by plain labels and result labels, aligned to the top and either centred or left-aligned
// as the definition says.
template <class Label> Label* make_label(const ControlDefinition& definition, QWidget* parent) {
    auto* label = new Label(parent);
    label->setText(definition.caption.toString());
    label->setAlignment((definition.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    // Without auto fill, the Window colour set below would never be painted.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window,
                     definition.back_colour ? QColor(*definition.back_colour) : button_face());
    // Without a text colour, the label keeps its palette's WindowText.
    if (definition.text_colour)
        palette.setColor(QPalette::WindowText, QColor(*definition.text_colour));
    label->setPalette(palette);
    // A label named for screen readers shows a value: the value is told as
    // its description, after the name.
    if (!definition.accessible_name.isEmpty())
        label->setAccessibleDescription(definition.caption.toString());
    return label;
}

// Sets only the colours the definition gives; the others stay as the box's palette has them.
QLineEdit* make_input_box(const ControlDefinition& definition, QWidget* parent) {
    auto* box = new InputBox(definition.caption.toString(), parent);
    box->setMaxLength(input_box_limit);
    QPalette palette = box->palette();
    if (definition.back_colour)
        palette.setColor(QPalette::Base, QColor(*definition.back_colour));
    if (definition.text_colour)
        palette.setColor(QPalette::Text, QColor(*definition.text_colour));
    box->setPalette(palette);
    return box;
}

// Neither auto-default nor default, so Enter in the window never presses a button by itself.
template <class Button> Button* make_button(const ControlDefinition& definition, QWidget* parent) {
    auto* button = new Button(definition.caption.toString(), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The caption becomes the list's text through set_text.
EditableList* make_list(const ControlDefinition& definition, QWidget* parent) {
    auto* list = new EditableList(parent);
    list->set_text(definition.caption.toString());
    // The caret is in the edit field: a screen reader there says the list's name.
    list->lineEdit()->setAccessibleName(definition.accessible_name.toString());
    return list;
}

// No wrapping and both scroll bars always shown; Tab moves the focus on instead of inserting a tab
// character.
QPlainTextEdit* make_report_box(QWidget* parent) {
    auto* report = new ReportBox(parent);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setTabChangesFocus(true);
    return report;
}

// One case per ControlKind; a frame is a group box titled with the caption.
QWidget* make_bare_control(const ControlDefinition& definition, QWidget* parent) {
    switch (definition.kind) {
    case ControlKind::label:
        return make_label<QLabel>(definition, parent);
    case ControlKind::result_label:
        return make_label<ResultLabel>(definition, parent);
    case ControlKind::input_box:
        return make_input_box(definition, parent);
    case ControlKind::list:
        return make_list(definition, parent);
    case ControlKind::button:
        return make_button<QPushButton>(definition, parent);
    case ControlKind::colour_button:
        return make_button<FlatColourButton>(definition, parent);
    case ControlKind::frame:
        return new QGroupBox(definition.caption.toString(), parent);
    case ControlKind::report_box:
        return make_report_box(parent);
    }
    // Reached only for a kind outside the enumerators.
    Q_UNREACHABLE();
}

} // namespace

// FocusMark is attached only when the focus policy includes TabFocus, so click-only controls and
// controls without focus get no mark.
QWidget* make_control(const ControlDefinition& definition, QWidget* parent) {
    QWidget* control = make_bare_control(definition, parent);
    // Every control the keyboard reaches shows clearly that it has the focus.
    if (control->focusPolicy() & Qt::TabFocus)
        FocusMark::attach(control);
    return control;
}

} // namespace varnelo
