// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window's controls as tests reach them: by the names the form gives
// them (each control's objectName).

#include "ui/controls/editable_list.h"
#include "ui/controls/result_label.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

// Finds the form's control `name` ("Text1(0)", "Command5", "Label15(1)").
template <class Control> Control* form_control(const QWidget& form, const QString& name) {
    // findChild searches all descendants by name and type. qFatal ends the test run, so a renamed
    // control, or one of a different class, fails at once instead of leaving a null pointer for
    // later.
    Control* found = form.findChild<Control*>(name);
    if (!found)
        qFatal("the form has no control %s of that type", qPrintable(name));
    return found;
}

// The form's controls, by their designed names.
struct FormControls {
    // Leaves every pointer null. A test can hold the struct before a form exists and assign it
    // later.
    FormControls() = default;
    explicit FormControls(const QWidget& form) {
        // Looks up "Text1(0)" to "Text1(6)", one name per slot of the seven-element array.
        for (size_t i = 0; i < Text1.size(); ++i)
            Text1[i] = form_control<QLineEdit>(form, QStringLiteral("Text1(%1)").arg(i));
        Text2 = form_control<QPlainTextEdit>(form, QStringLiteral("Text2"));
        Combo1 = form_control<varnelo::EditableList>(form, QStringLiteral("Combo1"));
        Combo2 = form_control<varnelo::EditableList>(form, QStringLiteral("Combo2"));
        Frame2 = form_control<QGroupBox>(form, QStringLiteral("Frame2"));
        // Pointers to the seven button members let one loop fill them. Index i looks up Command(i
        // + 1): i = 0 gives "Command1" and i = 6 gives "Command7".
        QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4,
                                   &Command5, &Command6, &Command7};
        for (size_t i = 0; i < std::size(buttons); ++i)
            *buttons[i] = form_control<QPushButton>(form, QStringLiteral("Command%1").arg(i + 1));
        Label1 = form_control<QLabel>(form, QStringLiteral("Label1"));
        Label12 = form_control<QLabel>(form, QStringLiteral("Label12"));
        Label13 = form_control<QLabel>(form, QStringLiteral("Label13"));
        Label16 = form_control<QLabel>(form, QStringLiteral("Label16"));
        Label17 = form_control<QLabel>(form, QStringLiteral("Label17"));
        // These labels must be looked up as ResultLabel. Asking for them as another type finds
        // nothing and aborts.
        Label5 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label5"));
        Label6 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label6"));
        Label7 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label7"));
        for (size_t i = 0; i < Label15.size(); ++i)
            Label15[i] =
                form_control<varnelo::ResultLabel>(form, QStringLiteral("Label15(%1)").arg(i));
    }

    // What the seven input boxes hold, x1 to the tip diameter.
    QStringList input_texts() const {
        // Entries follow Text1's indexes, so a test can compare the list against the seven values
        // a settings file holds.
        QStringList all;
        for (QLineEdit* box : Text1)
            all << box->text();
        return all;
    }

    std::array<QLineEdit*, 7> Text1{};
    QPlainTextEdit* Text2 = nullptr;
    varnelo::EditableList* Combo1 = nullptr;
    varnelo::EditableList* Combo2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    QLabel *Label1 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label16 = nullptr,
           *Label17 = nullptr;
    varnelo::ResultLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    // Label15(0) and Label15(1), filled by the last loop of the form constructor.
    std::array<varnelo::ResultLabel*, 2> Label15{};
};
