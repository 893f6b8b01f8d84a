// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Starts the real window over the program directory given as argv[1], as
// main() does (the form inside its scrollable top-level window), and exits
// once the window has been painted for the first time.
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "storage/stored_files.h"
#include "ui/common/application_setup.h"
#include "ui/common/message_presenter.h"
#include "ui/window/program_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "first_paint.h"

namespace {

// Start-up is measured without a person to dismiss a message box: a message
// (a damaged settings file) is printed instead of waiting.
class PrintedMessages final : public varnelo::MessagePresenter {
  public:
    void show_message(const varnelo::Message& message) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.prompt));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varnelo::configure_application();
    const QString program_dir = QString::fromLocal8Bit(argv[1]);
    PrintedMessages messages;
    varnelo::SystemProcessLauncher launcher;
    varnelo::NativeFileSystem files;
    varnelo::StoredFiles stored(files, program_dir);
    varnelo::ProgramWindow window({stored, messages, launcher});
    QuitAfterFirstPaint quit(&window.form());
    window.start();
    return app.exec();
}
