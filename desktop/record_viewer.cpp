// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/record_viewer.h"

#include "desktop/text_editor.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/stored_files.h"

namespace varnelo {

QStringList code_page_options(const QString& program_name) {
    // From each editor's --help. gedit passes the name to iconv, which knows
    // CP932; mousepad rejects "CP932" but reads "SHIFT_JIS" correctly; pluma
    // and xed accept only the names in their own list, where Japanese
    // Shift_JIS is "SHIFT_JIS"; kate and kwrite take a codec name, where
    // "Shift_JIS" is code page 932.
    if (program_name == u"gedit")
        return {QStringLiteral("--encoding=CP932")};
    if (program_name == u"mousepad" || program_name == u"pluma" || program_name == u"xed")
        return {QStringLiteral("--encoding=SHIFT_JIS")};
    if (program_name == u"kate" || program_name == u"kwrite")
        return {QStringLiteral("--encoding"), QStringLiteral("Shift_JIS")};
    return {};
}

void open_record_viewer(const StoredFiles& stored, ProcessLauncher& launcher,
                        std::function<void(const ViewerOutcome&)> done) {
    const QString path = stored.record_path();
    EntryKind kind = EntryKind::missing;
    if (auto error = stored.record_file_kind(kind)) {
        done({ViewerOutcome::Kind::refused, *error});
        return;
    }
    // An editor would follow a link, or hang on a FIFO: only the file itself
    // is shown.
    if (kind == EntryKind::other) {
        done({ViewerOutcome::Kind::refused,
              {StoredFile::records, path, not_a_regular_file_reason()}});
        return;
    }
    if (kind == EntryKind::missing && !text_editor_creates_missing_files()) {
        done({ViewerOutcome::Kind::nothing_saved_yet, {}});
        return;
    }
    find_text_editor(path, launcher, [&launcher, path, done](const ViewerCommand& command) {
        launcher.start_detached(
            command.program, command.arguments, [path, done](const QString& error) {
                if (error.isEmpty())
                    done({ViewerOutcome::Kind::started, {}});
                else
                    done({ViewerOutcome::Kind::failed, {StoredFile::records, path, error}});
            });
    });
}

} // namespace varnelo
