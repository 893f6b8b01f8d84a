#pragma once

#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "storage/storage_error.h"

#include <QString>
#include <QStringList>

namespace varnelo {

// How the record file is opened: a program and its arguments, each one
// argument, never a line for a shell.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// The desktop's default application for plain text, as xdg-open finds it
// (`xdg-mime query default text/plain`): a desktop entry id, or empty when
// there is none or xdg-mime is missing.
QString default_text_application();

// The options that make `program_name` (the file name of an editor) read a
// file in code page 932; empty for editors that take no encoding on their
// command line, or that we do not know.
QStringList code_page_options(const QString& program_name);

// Opens `path` in the default text editor with its code page option when
// the editor takes one, so that the records read correctly; otherwise
// through xdg-open, which picks the same editor without the option. Notepad
// on Windows.
ViewerCommand viewer_command(const QString& path);

struct ViewerOutcome {
    enum class Kind { started, nothing_saved_yet, failed };
    Kind kind = Kind::failed;
    StorageError error; // when failed
};

// Opens the record file in the system's text viewer without waiting for it.
// When the viewer fails later, `launcher` says so with its signal.
ViewerOutcome open_record_viewer(FileSystem& fs, const QString& dir, ProcessLauncher& launcher);

} // namespace varnelo
