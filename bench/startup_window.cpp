// Starts the real window over the program directory given as argv[1], as
// main() does, and exits once the window has been painted for the first time.
#include "storage/process_launcher.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/message_presenter.h"

#include <QApplication>
#include <QTimer>

#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varnelo::configure_application();
    const QString program_dir = QString::fromLocal8Bit(argv[1]);
    varnelo::DialogMessagePresenter messages;
    varnelo::SystemProcessLauncher launcher;
    varnelo::Form1 window(program_dir, messages, launcher);
    messages.set_parent(&window);
    QuitAfterFirstPaint quit(&window);
    window.Form_Load();
    window.show();
    return app.exec();
}
