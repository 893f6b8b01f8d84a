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

class StoredFiles;

struct ViewerOutcome {
    enum class Kind {
        started,
        // No record file yet, and the editor cannot open a missing one.
        nothing_saved_yet,
        // Something is there that is not shown: a link, a FIFO, a folder, or
        // a folder that cannot be read.
        refused,
        // The editor could not be started.
        failed,
    };
    Kind kind = Kind::failed;
    StorageError error{StoredFile::records, {}, {}}; // when refused or failed
};

// Opens the record file in `dir` in the text editor without waiting for
// anything: `done` gets the outcome once, when the editor runs or could not
// be started, from the event loop. How the editor ends later is the
// operator's business, not an outcome.
void open_record_viewer(const StoredFiles& stored, ProcessLauncher& launcher,
                        std::function<void(const ViewerOutcome&)> done);

} // namespace varnelo
