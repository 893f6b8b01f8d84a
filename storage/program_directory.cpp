// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/program_directory.h"

#include "platform/file_system.h"
#include "platform/program_location.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/temporary_files.h"

#include <QDir>
#include <QScopeGuard>
#include <memory>

namespace varnelo {

namespace {

EntryKind kind_in(FileSystem& fs, const QString& dir, StoredFile file) {
    EntryKind kind = EntryKind::other;
    if (stored_entry_kind(fs, dir, file, kind))
        return EntryKind::other;
    return kind;
}

// Left in the per-user folder once `file` has been carried over into it, so
// that a file the operator later archives, moves or deletes there starts
// anew instead of bringing the program folder's older content back.
QString carried_over_marker(StoredFile file) {
    return QLatin1Char('.') + stored_file_name(file) + QStringLiteral(".varnelo-carried-over");
}

EntryKind marker_kind_in(FileSystem& fs, const QString& dir, StoredFile file) {
    DirectoryHandle handle{invalid_handle, dir};
    if (fs.open_directory(dir, handle.handle))
        return EntryKind::other;
    EntryKind kind = EntryKind::other;
    if (fs.entry_kind(handle, carried_over_marker(file), kind))
        kind = EntryKind::other;
    (void)fs.close_directory(handle.handle);
    return kind;
}

// A lost marker only means a later start sets it again while the carried
// file is still there, so a failure to write it is not the operator's
// concern.
void mark_carried_over(FileSystem& fs, const QString& to, StoredFile file) {
    AtomicFileWriter writer(fs, to, file, carried_over_marker(file));
    if (writer.open())
        return;
    if (writer.write("Varnelo: " + QFile::encodeName(stored_file_name(file)) +
                     " has been carried over into this folder from the program's "
                     "folder; while this file is here it is not carried over again.\r\n"))
        return;
    (void)writer.commit();
}

// Streams `file` from `from` into `to`, unchanged, unless `to` has one by
// now; `copied` tells which.
StorageStatus copy_stored_file(FileSystem& fs, const QString& from, const QString& to,
                               StoredFile file, bool& copied) {
    copied = false;
    const QString name = stored_file_name(file);
    const QString source_path = QDir(from).filePath(name);
    DirectoryHandle source{invalid_handle, from};
    if (auto error = fs.open_directory(from, source.handle))
        return StorageError{file, source_path, error->reason};
    const auto close_directory = qScopeGuard([&] { (void)fs.close_directory(source.handle); });
    NativeHandle input = invalid_handle;
    if (auto error = fs.open_for_reading(source, name, input))
        return stored_file_error(file, source_path, *error);
    const auto close_file = qScopeGuard([&] { (void)fs.close(input); });
    AtomicFileWriter out(fs, to, file);
    if (auto error = out.open())
        return error;
    if (out.has_old_file())
        return std::nullopt;   // never over a file that is there; marked by the caller
    out.carries_old_content(); // nor over one made meanwhile
    constexpr qint64 piece = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[piece]);
    for (;;) {
        qint64 got = 0;
        if (auto error = fs.read(input, buffer.get(), piece, got))
            return StorageError{file, source_path, error->reason};
        if (got == 0)
            break;
        if (auto error = out.write(buffer.get(), got))
            return error;
    }
    if (auto error = out.commit())
        return error;
    copied = true;
    return std::nullopt;
}

} // namespace

bool carry_over_pending(FileSystem& fs, const QString& from, const QString& to, StoredFile file) {
    return !from.isEmpty() && kind_in(fs, to, file) == EntryKind::missing &&
           marker_kind_in(fs, to, file) == EntryKind::missing &&
           kind_in(fs, from, file) == EntryKind::regular;
}

StorageStatus carry_over_stored_file(FileSystem& fs, const QString& from, const QString& to,
                                     StoredFile file, bool& copied) {
    copied = false;
    if (!carry_over_pending(fs, from, to, file))
        return std::nullopt;
    if (auto error = copy_stored_file(fs, from, to, file, copied))
        return error;
    // Also when another start copied it first: either way it is there now.
    mark_carried_over(fs, to, file);
    return std::nullopt;
}

ProgramDirectoryChoice choose_program_directory(FileSystem& fs, const QString& executable_dir,
                                                const QString& user_dir) {
    ProgramDirectoryChoice choice;
    if (!executable_dir.isEmpty() && !is_system_directory(executable_dir) &&
        fs.can_create_files_in(executable_dir)) {
        choice.dir = executable_dir;
    } else {
        choice.per_user = true;
        choice.dir = user_dir;
        if (choice.dir.isEmpty())
            return choice;
        QDir().mkpath(choice.dir);
        // File by file, so that a copy that failed is tried again at the next
        // start, while a file the per-user folder has is the operator's.
        for (StoredFile file : {StoredFile::settings, StoredFile::records}) {
            // A file carried over by a version without the marker, or whose
            // marker could not be written: it counts as carried over.
            if (!executable_dir.isEmpty() && kind_in(fs, choice.dir, file) == EntryKind::regular &&
                marker_kind_in(fs, choice.dir, file) == EntryKind::missing &&
                kind_in(fs, executable_dir, file) == EntryKind::regular)
                mark_carried_over(fs, choice.dir, file);
            bool copied = false;
            if (auto error = carry_over_stored_file(fs, executable_dir, choice.dir, file, copied))
                choice.copy_failures.push_back(*error);
            else if (copied)
                choice.copied << stored_file_name(file);
        }
    }
    remove_stale_temporary_files(fs, choice.dir);
    return choice;
}

} // namespace varnelo
