// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "storage/storage_error.h"

#include <QString>
#include <functional>

namespace varnelo {

struct ViewerOutcome {
    enum class Kind { started, nothing_saved_yet, failed };
    Kind kind = Kind::failed;
    StorageError error; // when failed
};

// Opens the record file in `dir` in the text editor without waiting for
// anything: `done` gets the outcome once the editor runs or could not be
// started, from the event loop. When the editor fails later, `launcher` says
// so with its signal.
void open_record_viewer(FileSystem& fs, const QString& dir, ProcessLauncher& launcher,
                        std::function<void(const ViewerOutcome&)> done);

} // namespace varnelo
