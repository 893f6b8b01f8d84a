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
#include "storage/program_directory.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/message_presenter.h"
#include "ui/scrollable_window.h"
#include "ui/storage_messages.h"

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
    const varnelo::ProgramDirectoryChoice files = varnelo::choose_program_directory(
        file_system, executable_dir, varnelo::user_data_directory());
    varnelo::DialogMessagePresenter messages;
    if (files.dir.isEmpty()) {
        messages.show_message(varnelo::no_place_for_files_message());
        return 1;
    }
    varnelo::SystemProcessLauncher launcher;
    varnelo::FormServices services{file_system, messages, launcher};
    services.files_in_user_folder = files.per_user;
    if (files.per_user)
        services.earlier_files_dir = executable_dir;
    varnelo::Form1 window(files.dir, services);
    varnelo::ScrollableWindow on_screen(window);
    messages.set_parent(&window);
    QObject::connect(
        &window, &varnelo::Form1::exit_requested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);

    window.Form_Load();
    on_screen.show();
    if (!files.copied.isEmpty() || !files.copy_failures.empty())
        messages.show_message(varnelo::files_copied_message(executable_dir, files.dir, files.copied,
                                                            files.copy_failures));
    return app.exec();
}
