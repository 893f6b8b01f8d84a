// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/saving/save_runner.h"
#include "ui/window/main_window.h"
#include "ui/window/scrollable_window.h"

#include <memory>

class QSessionManager;

namespace varnelo {

// The program's window as it ships, built in this one place for main() and
// for the tests alike: the form in its scrolling top-level window, its saves
// guarding every way the program can end, and the start-up's messages.
class ProgramWindow final : public QObject {
    Q_OBJECT
  public:
    explicit ProgramWindow(const FormServices& services);
    ~ProgramWindow() override;

    Form1& form() { return form_; }
    // The saves of the stored files, one at a time, off the window's thread.
    SaveRunner& saves() { return saves_; }
    // The top-level window, as the window system sees it.
    ScrollableWindow& top_level() { return top_level_; }

    // Loads the form and shows the window once it has loaded: after the
    // start's messages, or as soon as the start has to wait for another
    // save's lock. Then tells what the start carried over into the
    // per-user folder, if anything.
    void start();

    // Returns once no save is running and the operator has been told how
    // the last one went: before the session or the program ends.
    void finish_saves();

  signals:
    // The settings were saved on the exit button: the program ends now.
    void exit_requested();

  private:
    void show_window();
#ifndef QT_NO_SESSIONMANAGER
    void session_ending(QSessionManager& manager);
#endif

    MessagePresenter& messages_;
    StoredFiles& stored_;
    SaveRunner saves_;
    Form1 form_;
    ScrollableWindow top_level_;
    bool shown_ = false;
};

} // namespace varnelo
