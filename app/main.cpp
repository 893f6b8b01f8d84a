#include "storage/process_launcher.h"
#include "storage/program_directory.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/message_presenter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varnelo::configure_application();

    const QString program_dir =
        varnelo::choose_program_directory(QCoreApplication::applicationDirPath());
    varnelo::DialogMessagePresenter messages;
    varnelo::SystemProcessLauncher launcher;
    varnelo::Form1 window(program_dir, messages, launcher);
    messages.set_parent(&window);
    QObject::connect(
        &window, &varnelo::Form1::exit_requested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);

    window.Form_Load();
    window.show();
    return app.exec();
}
