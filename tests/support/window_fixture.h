#pragma once

// The one window every window test drives: a fresh program directory,
// optionally with a settings file, a presenter that records the messages
// instead of blocking, a launcher that starts nothing, and the form's
// controls found by the names the form gives them.

#include "core/circle_calc.h"
#include "platform/file_system.h"
#include "storage/cp932_codec.h"
#include "storage/settings_file.h"
#include "tests/support/message_icon_metatype.h"
#include "tests/support/test_fakes.h"
#include "tests/support/test_files.h"
#include "ui/editable_list.h"
#include "ui/main_window.h"
#include "ui/message_presenter.h"
#include "ui/result_label.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// Finds the form's control `name` ("Text1(0)", "Command5", "Label15(1)").
template <class Control> Control* form_control(const QWidget& form, const QString& name) {
    Control* found = form.findChild<Control*>(name);
    if (!found)
        qFatal("the form has no control %s of that type", qPrintable(name));
    return found;
}

// The form's controls, by their designed names.
struct FormControls {
    FormControls() = default;
    explicit FormControls(const QWidget& form) {
        for (size_t i = 0; i < Text1.size(); ++i)
            Text1[i] = form_control<QLineEdit>(form, QStringLiteral("Text1(%1)").arg(i));
        Text2 = form_control<QPlainTextEdit>(form, QStringLiteral("Text2"));
        Combo1 = form_control<varnelo::EditableList>(form, QStringLiteral("Combo1"));
        Combo2 = form_control<varnelo::EditableList>(form, QStringLiteral("Combo2"));
        Frame2 = form_control<QGroupBox>(form, QStringLiteral("Frame2"));
        QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4,
                                   &Command5, &Command6, &Command7};
        for (size_t i = 0; i < std::size(buttons); ++i)
            *buttons[i] = form_control<QPushButton>(form, QStringLiteral("Command%1").arg(i + 1));
        Label1 = form_control<QLabel>(form, QStringLiteral("Label1"));
        Label12 = form_control<QLabel>(form, QStringLiteral("Label12"));
        Label13 = form_control<QLabel>(form, QStringLiteral("Label13"));
        Label16 = form_control<QLabel>(form, QStringLiteral("Label16"));
        Label17 = form_control<QLabel>(form, QStringLiteral("Label17"));
        Label5 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label5"));
        Label6 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label6"));
        Label7 = form_control<varnelo::ResultLabel>(form, QStringLiteral("Label7"));
        for (size_t i = 0; i < Label15.size(); ++i)
            Label15[i] =
                form_control<varnelo::ResultLabel>(form, QStringLiteral("Label15(%1)").arg(i));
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
    std::array<varnelo::ResultLabel*, 2> Label15{};
};

struct ShownMessage {
    varnelo::ValidationMessage message;
    bool window_visible; // whether the window was on screen when it came
};

// Records every message box instead of showing it.
class RecordingPresenter final : public varnelo::MessagePresenter {
  public:
    void show_message(const varnelo::ValidationMessage& message) override {
        shown.push_back({message, window && window->isVisible()});
    }
    QStringList prompts() const {
        QStringList list;
        for (const auto& m : shown)
            list << m.message.prompt;
        return list;
    }
    QList<varnelo::ValidationMessage> messages() const {
        QList<varnelo::ValidationMessage> list;
        for (const auto& m : shown)
            list << m.message;
        return list;
    }
    std::vector<ShownMessage> shown;
    QWidget* window = nullptr;
};

// Settings lines as the file holds them, CR LF after each.
inline QByteArray settings_file_bytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += varnelo::encode_cp932(line) + "\r\n";
    return bytes;
}

// A window over a fresh program directory, with a settings file when
// `settings` are given.
struct WindowFixture {
    explicit WindowFixture(std::optional<QStringList> settings = std::nullopt,
                           std::chrono::milliseconds lock_wait = std::chrono::seconds(5)) {
        settings_written =
            dir.isValid() && (!settings || write_bytes(varnelo::settings_path(dir.path()),
                                                       settings_file_bytes(*settings)));
        form = std::make_unique<varnelo::Form1>(
            dir.path(), varnelo::FormServices{files, messages, launcher, lock_wait});
        messages.window = form.get();
        ui = FormControls(*form);
    }
    // False when the window could not be set up; the test cannot go on.
    [[nodiscard]] bool load_and_show() {
        if (!settings_written)
            return false;
        form->Form_Load();
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }
    // Centre X, centre Y, diameter and the offsets as the labels show them.
    QStringList results() const {
        return {ui.Label5->text(), ui.Label6->text(), ui.Label7->text(), ui.Label15[0]->text(),
                ui.Label15[1]->text()};
    }
    template <class Control> Control* control(const QString& name) const {
        return form_control<Control>(*form, name);
    }

    QTemporaryDir dir;
    bool settings_written = false;
    varnelo::NativeFileSystem files;
    RecordingPresenter messages;
    RecordingLauncher launcher;
    std::unique_ptr<varnelo::Form1> form;
    FormControls ui;
};
