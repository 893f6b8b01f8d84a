/*
 * Builds one child widget of the window from a ControlSpec: make_control picks a builder by the
 * spec's kind, and each builder gives the widget its caption and, where the spec has them, its
 * colours. Every widget is created with `parent`, which owns it under Qt's parent rule.
 */
#include "ui/control_factory.h"

#include "storage/settings_file.h"
#include "ui/editable_list.h"
#include "ui/flat_colour_button.h"
#include "ui/result_label.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varnelo {

namespace {

// Plain text, so a caption is never read as markup; the background comes from the spec's back
// colour, or else the current button face.
template <class Label> Label* make_label(const ControlSpec& spec, QWidget* parent) {
    auto* label = new Label(parent);
    label->setText(spec.caption.toString());
    label->setAlignment((spec.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    // Without auto-fill the label paints no background of its own, and the Window colour set below
    // would not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window,
                     spec.back_colour ? QColor(*spec.back_colour) : button_face());
    if (spec.text_colour)
        palette.setColor(QPalette::WindowText, QColor(*spec.text_colour));
    label->setPalette(palette);
    return label;
}

QLineEdit* make_input_box(const ControlSpec& spec, QWidget* parent) {
    auto* box = new QLineEdit(spec.caption.toString(), parent);
    // The box itself refuses any text beyond settings_line_limit characters.
    box->setMaxLength(settings_line_limit);
    QPalette palette = box->palette();
    if (spec.back_colour)
        palette.setColor(QPalette::Base, QColor(*spec.back_colour));
    if (spec.text_colour)
        palette.setColor(QPalette::Text, QColor(*spec.text_colour));
    box->setPalette(palette);
    return box;
}

template <class Button> Button* make_button(const ControlSpec& spec, QWidget* parent) {
    auto* button = new Button(spec.caption.toString(), parent);
    // With both flags off, pressing Enter in a dialog that holds this button does not press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

EditableList* make_list(const ControlSpec& spec, QWidget* parent) {
    auto* list = new EditableList(parent);
    list->set_text(spec.caption.toString());
    return list;
}

QPlainTextEdit* make_report_box(QWidget* parent) {
    auto* report = new QPlainTextEdit(parent);
    // Long lines scroll sideways instead of wrapping, and Tab moves the focus on instead of typing
    // a tab character.
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setTabChangesFocus(true);
    return report;
}

} // namespace

QColor button_face() {
    return QApplication::palette().color(QPalette::Button);
}

QWidget* make_control(const ControlSpec& spec, QWidget* parent) {
    switch (spec.kind) {
    case ControlKind::label:
        return make_label<QLabel>(spec, parent);
    case ControlKind::result_label:
        return make_label<ResultLabel>(spec, parent);
    case ControlKind::input_box:
        return make_input_box(spec, parent);
    case ControlKind::list:
        return make_list(spec, parent);
    case ControlKind::button:
        return make_button<QPushButton>(spec, parent);
    case ControlKind::colour_button:
        return make_button<FlatColourButton>(spec, parent);
    case ControlKind::frame:
        return new QGroupBox(spec.caption.toString(), parent);
    case ControlKind::report_box:
        return make_report_box(parent);
    }
    // Every listed kind returns above, so this is reached only if spec.kind holds no listed value.
    Q_UNREACHABLE();
}

} // namespace varnelo
