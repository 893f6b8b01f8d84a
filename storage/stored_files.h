// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/storage_error.h"
#include "storage/tolerance_file.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace varnelo {

// What a record's save came to.
struct RecordSaveResult {
    // Empty when the record is on disk.
    StorageStatus failed;
    // The earlier records still in the program's folder could not be
    // carried over into the per-user folder first: the record was saved all
    // the same, into a file of its own.
    StorageStatus carry_over_failed;
    // The computer whose save lock, left over, this save took over.
    QString lock_taken_over_from;
};

// The one owner of the stored files: the folder that holds them, the
// carry-over of an earlier version's files into the per-user folder, and
// every read and write of the settings, record and tolerance files. main()
// chooses the folder; the window and its dialogs go through this object for
// all of it.
//
// Reads and writes take the folder's lock and may wait on the disk: the
// window calls them off its own thread, one at a time. The object itself
// keeps no state that a call changes.
class StoredFiles {
  public:
    // The folder chosen as choose_program_directory() chooses it, with what
    // that start carried over into the per-user folder.
    static StoredFiles choose(FileSystem& fs, const QString& executable_dir,
                              const QString& user_dir);

    // Files in `dir`. With `per_user`, `dir` is the operator's own folder and
    // `earlier_dir` the program's folder, from which a stored file that
    // `dir` still lacks is carried over before it is first written. Every
    // save goes into the folder found at `dir` now (see StoredFolder).
    StoredFiles(FileSystem& fs, QString dir, bool per_user = false, QString earlier_dir = {});

    // Empty when there is no place for the files at all.
    const QString& dir() const { return dir_; }
    bool per_user() const { return per_user_; }
    const QString& earlier_dir() const { return earlier_dir_; }
    // What the start copied into the per-user folder, and what it could not.
    const QStringList& copied_at_start() const { return copied_at_start_; }
    const std::vector<StorageError>& copy_failures_at_start() const {
        return copy_failures_at_start_;
    }

    QString settings_path() const;
    QString record_path() const;
    // What stands at the record file's name now: the file, nothing yet, or
    // something else that is not to be opened (a link, a folder).
    [[nodiscard]] StorageStatus record_file_kind(EntryKind& kind) const;

    // The earlier settings file is still to be carried over: no default
    // file may be made in its place.
    bool settings_still_to_carry_over() const;
    [[nodiscard]] StorageStatus ensure_settings() const;
    [[nodiscard]] SettingsReadResult read_settings() const;
    [[nodiscard]] StorageStatus write_settings(const SettingsValues& values) const;

    // The tolerance the window judges against, in a file of its own beside
    // the settings file (tolerance_file.h): read at start without the lock,
    // written whole or removed under it.
    QString tolerance_path() const;
    [[nodiscard]] ToleranceReadResult read_tolerance() const;
    [[nodiscard]] StorageStatus write_tolerance(const ToleranceLimits& limits) const;
    [[nodiscard]] StorageStatus clear_tolerance() const;

    // Carries the earlier records over first (see the constructor), then puts
    // the record at the top of the record file. `progress` hears of the old
    // records' bytes as they are copied.
    [[nodiscard]] RecordSaveResult save_record(const QString& report_text, const QDateTime& now,
                                               const CopyProgress& progress = {}) const;

  private:
    StoredFolder folder() const { return {dir_, folder_identity_}; }

    FileSystem* fs_;
    QString dir_;
    std::optional<FileIdentity> folder_identity_;
    bool per_user_ = false;
    QString earlier_dir_;
    QStringList copied_at_start_;
    std::vector<StorageError> copy_failures_at_start_;
};

} // namespace varnelo
