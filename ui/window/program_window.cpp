// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/window/program_window.h"

#include "storage/stored_files.h"
#include "ui/common/message_presenter.h"
#include "ui/saving/save_runner.h"
#include "ui/saving/storage_messages.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace varnelo {

ProgramWindow::ProgramWindow(const FormServices& services)
    : messages_(services.messages), stored_(services.stored), saves_(services.lock_wait),
      form_(services, saves_), top_level_(form_) {
    saves_.show_progress_over(top_level_);
    connect(&form_, &Form1::exit_requested, this, &ProgramWindow::exit_requested);
    connect(&form_, &Form1::loaded, this, &ProgramWindow::show_window);
    // A window that waits for the lock at start is on the screen meanwhile.
    connect(&saves_, &SaveRunner::waiting_for_lock, this, [this] {
        if (!shown_)
            top_level_.show();
    });
#ifndef QT_NO_SESSIONMANAGER
    // A session that ends lets the save in hand end first and be told.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &ProgramWindow::session_ending,
            Qt::DirectConnection);
#endif
}

ProgramWindow::~ProgramWindow() = default;

void ProgramWindow::start() {
    form_.Form_Load();
}

void ProgramWindow::show_window() {
    if (shown_)
        return;
    shown_ = true;
    top_level_.show();
    if (!stored_.copied_at_start().isEmpty() || !stored_.copy_failures_at_start().empty())
        messages_.show_message(files_copied_message(stored_.earlier_dir(), stored_.dir(),
                                                    stored_.copied_at_start(),
                                                    stored_.copy_failures_at_start()));
}

void ProgramWindow::finish_saves() {
    saves_.finish();
}

#ifndef QT_NO_SESSIONMANAGER
void ProgramWindow::session_ending(QSessionManager& manager) {
    if (!saves_.busy())
        return;
    // The outcome is told in a message box: the session is asked for time.
    manager.allowsInteraction();
    finish_saves();
}
#endif

} // namespace varnelo
