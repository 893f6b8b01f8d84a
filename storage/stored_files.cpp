// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/stored_files.h"

#include "storage/atomic_file.h"
#include "storage/program_directory.h"

#include <utility>

namespace varnelo {

StoredFiles StoredFiles::choose(FileSystem& fs, const QString& executable_dir,
                                const QString& user_dir) {
    // The per-user choice decides whether the program's folder is handed on as the earlier folder.
    // Otherwise the earlier folder stays empty, so there is nothing to carry over from.
    ProgramDirectoryChoice choice = choose_program_directory(fs, executable_dir, user_dir);
    StoredFiles files(fs, choice.dir, choice.per_user,
                      choice.per_user ? executable_dir : QString());
    // Only the report of what the start copied, or failed to copy, is kept here, for the window to
    // show.
    files.copied_at_start_ = std::move(choice.copied);
    files.copy_failures_at_start_ = std::move(choice.copy_failures);
    return files;
}

// The folder's identity is read once, here, through pinned_folder(). Every later write passes it
// on through folder(), so a different folder found at the same path afterwards is refused.
// `earlier_dir` is dropped unless `per_user`, whatever the caller passed.
StoredFiles::StoredFiles(FileSystem& fs, QString dir, bool per_user, QString earlier_dir)
    : fs_(&fs), dir_(std::move(dir)), folder_identity_(pinned_folder(fs, dir_).identity),
      per_user_(per_user), earlier_dir_(per_user ? std::move(earlier_dir) : QString()) {}

QString StoredFiles::settings_path() const {
    return varnelo::settings_path(dir_);
}

QString StoredFiles::record_path() const {
    return varnelo::record_path(dir_);
}

StorageStatus StoredFiles::record_file_kind(EntryKind& kind) const {
    return stored_entry_kind(*fs_, dir_, StoredFile::records, kind);
}

bool StoredFiles::settings_still_to_carry_over() const {
    return carry_over_pending(*fs_, earlier_dir_, dir_, StoredFile::settings);
}

// Writes and removals go through folder(), which carries the pinned identity. The reads below take
// only the path.
StorageStatus StoredFiles::ensure_settings() const {
    return ensure_settings_file(*fs_, folder());
}

SettingsReadResult StoredFiles::read_settings() const {
    return read_settings_lines(*fs_, dir_);
}

StorageStatus StoredFiles::write_settings(const SettingsValues& values) const {
    return varnelo::write_settings(*fs_, folder(), values);
}

QString StoredFiles::tolerance_path() const {
    return varnelo::tolerance_path(dir_);
}

ToleranceReadResult StoredFiles::read_tolerance() const {
    return read_tolerance_file(*fs_, dir_);
}

StorageStatus StoredFiles::write_tolerance(const ToleranceLimits& limits) const {
    return write_tolerance_file(*fs_, folder(), limits);
}

StorageStatus StoredFiles::clear_tolerance() const {
    return remove_tolerance_file(*fs_, folder());
}

// Carry-over runs first so that the earlier records are in the per-user folder before the new
// record goes on top of them. Any carry-over failure other than a held lock is kept apart in
// `carry_over_failed`, and the record is still saved.
RecordSaveResult StoredFiles::save_record(const QString& report_text, const QDateTime& now,
                                          const CopyProgress& progress) const {
    RecordSaveResult result;
    bool copied = false;
    result.carry_over_failed =
        carry_over_stored_file(*fs_, earlier_dir_, dir_, StoredFile::records, copied);
    // Another save holds the lock: nothing was done, the whole save waits.
    if (result.carry_over_failed && result.carry_over_failed->in_use) {
        // std::exchange moves the lock error into `failed` and leaves `carry_over_failed` empty.
        // The caller then sees one failure, marked `in_use`, and may retry the whole save.
        result.failed = std::exchange(result.carry_over_failed, std::nullopt);
        return result;
    }
    // put_record_on_top() fills `lock_taken_over_from` through the pointer.
    result.failed =
        put_record_on_top(*fs_, folder(), report_text, now, progress, &result.lock_taken_over_from);
    return result;
}

} // namespace varnelo
