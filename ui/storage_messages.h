#pragma once

#include "core/message.h"

namespace varnelo {

// Told once, at the start that copied the stored files from the program's
// own directory `from`, which cannot be used, into the per-user `to`.
ValidationMessage files_moved_message(const QString& from, const QString& to);

// Told at start-up when the settings file at `path` is too large to be one:
// the window starts with the default values and the file stays as it is
// until the operator exits with the exit button.
ValidationMessage settings_damaged_message(const QString& path);

} // namespace varnelo
