// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/process_launcher.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace varnelo {

// How the record file is opened: a program and its arguments, each one
// argument, never a line for a shell.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// Finds how to open `path` in the desktop's text editor and hands the
// command to `found`, without waiting: on Linux it asks the desktop
// (xdg-mime) through `launcher`, so `found` comes later from the event loop;
// on Windows it is Notepad, at once. One file per system:
// text_editor_xdg.cpp, text_editor_windows.cpp.
void find_text_editor(const QString& path, ProcessLauncher& launcher,
                      std::function<void(const ViewerCommand&)> found);

// Whether the text editor offers to create a file that is not there yet:
// Notepad does, the desktop's editors cannot open one.
bool text_editor_creates_missing_files();

// The options that make `program_name` (the file name of an editor) read a
// file in code page 932; empty for editors that take no encoding on their
// command line, or that we do not know.
QStringList code_page_options(const QString& program_name);

} // namespace varnelo
