// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The one window every window test drives, built as main() builds it: a
// fresh program directory, optionally with a settings file, a presenter
// that records the messages instead of blocking, a launcher that starts
// nothing unless the test brings one of its own, and the form's controls
// found by the names the form gives them.

#include "core/circle_calc.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "tests/support/form_controls.h"
#include "tests/support/message_icon_metatype.h"
#include "tests/support/settings_builder.h"
#include "tests/support/test_fakes.h"
#include "tests/support/test_files.h"
#include "ui/common/application_setup.h"
#include "ui/common/message_presenter.h"
#include "ui/saving/save_runner.h"
#include "ui/window/main_window.h"
#include "ui/window/program_window.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct ShownMessage {
    varnelo::Message message;
    bool window_visible; // whether the window was on screen when it came
};

// Records every message box instead of showing it.
class RecordingPresenter final : public varnelo::MessagePresenter {
  public:
    void show_message(const varnelo::Message& message) override {
        shown.push_back({message, window && window->isVisible()});
    }
    QStringList prompts() const {
        QStringList list;
        for (const auto& m : shown)
            list << m.message.prompt;
        return list;
    }
    QList<varnelo::Message> messages() const {
        QList<varnelo::Message> list;
        for (const auto& m : shown)
            list << m.message;
        return list;
    }
    std::vector<ShownMessage> shown;
    QWidget* window = nullptr;
};

// The application as main() sets it up before it builds the window: the
// style, the gothic font, Qt's texts in Japanese, the icon and desktop
// entry, and the guard against key repeat. Once per process, as in the
// program: each setting up adds a translator and a guard of its own. Not on
// the offscreen platform, where no keyboard can be asked whether a key is
// down: the suites drawn there bring guards of their own over a keyboard
// they hold, which a second guard would contradict.
inline void set_up_application_as_main_does() {
    [[maybe_unused]] static const bool set_up = [] {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return false;
        varnelo::configure_application();
        return true;
    }();
}

// A window over a fresh program directory, with a settings file when
// `settings` are given. It starts programs through `starter` when one is
// given, else through `launcher`, which starts nothing.
struct WindowFixture {
    explicit WindowFixture(std::optional<SettingsFile> settings = std::nullopt,
                           std::chrono::milliseconds lock_wait = std::chrono::seconds(5),
                           varnelo::ProcessLauncher* starter = nullptr) {
        set_up_application_as_main_does();
        settings_written =
            dir.isValid() &&
            (!settings || write_bytes(varnelo::settings_path(dir.path()), settings->bytes()));
        program = std::make_unique<varnelo::ProgramWindow>(
            varnelo::FormServices{stored, messages, starter ? *starter : launcher, lock_wait});
        form = &program->form();
        window = &program->top_level();
        messages.window = window;
        ui = FormControls(*form);
    }
    // False when the window could not be set up; the test cannot go on.
    [[nodiscard]] bool load_and_show() {
        if (!settings_written)
            return false;
        program->start();
        // The window comes once the start is through, after its messages.
        return QTest::qWaitFor([this] { return window->isVisible(); }, 10000) &&
               QTest::qWaitForWindowActive(window) && saved();
    }
    // Waits until no save is running and its outcome has been told; false
    // when one is still running after `limit`.
    [[nodiscard]] bool saved(std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
        return QTest::qWaitFor([this] { return !program->saves().busy(); }, int(limit.count()));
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
    varnelo::StoredFiles stored{files, dir.path()};
    RecordingPresenter messages;
    RecordingLauncher launcher;
    std::unique_ptr<varnelo::ProgramWindow> program;
    varnelo::Form1* form = nullptr;
    // The top-level window around the form, as on the screen.
    varnelo::ScrollableWindow* window = nullptr;
    FormControls ui;
};
