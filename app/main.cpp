// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/command_line.h"
#include "app/library_paths.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/program_location.h"
#include "platform/user_data_directory.h"
#include "storage/cp932_codec.h"
#include "storage/stored_files.h"
#include "ui/common/application_setup.h"
#include "ui/common/message_presenter.h"
#include "ui/saving/storage_messages.h"
#include "ui/window/program_window.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    if (const auto status = varnelo::answer_command_line(argc, argv))
        return *status;
    const QString executable_dir = varnelo::executable_directory();
    varnelo::RestrictedLibraryPaths library_paths(argc, argv);
    QApplication app(library_paths.argc(), library_paths.argv());
    library_paths.application_built();
    varnelo::configure_application();

    // Both stored files are code page 932: without a working converter no
    // file could be read or written faithfully, so say why and stop here.
    if (const auto problem = varnelo::cp932_codec_problem()) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Varnelo"),
            QStringLiteral(
                "文字コード (Shift_JIS) の変換ができないため、Varnelo を起動できません。\n") +
                *problem);
        return 1;
    }

    varnelo::NativeFileSystem file_system;
    varnelo::StoredFiles stored =
        varnelo::StoredFiles::choose(file_system, executable_dir, varnelo::user_data_directory());
    varnelo::DialogMessagePresenter messages;
    if (stored.dir().isEmpty()) {
        messages.show_message(varnelo::no_place_for_files_message());
        return 1;
    }
    varnelo::SystemProcessLauncher launcher;
    varnelo::ProgramWindow window({stored, messages, launcher});
    messages.set_parent(&window.form());
    QObject::connect(
        &window, &varnelo::ProgramWindow::exit_requested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);
    window.start();
    const int status = app.exec();
    // However the loop was ended, a save in hand is written and told first.
    window.finish_saves();
    return status;
}
