// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/program_directory.h"

#include "platform/file_system.h"
#include "platform/program_location.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"

#include <QDir>
#include <QScopeGuard>
#include <memory>

namespace varnelo {

namespace {

QStringList stored_names() {
    return {stored_settings_name(), stored_record_name()};
}

EntryKind kind_in(FileSystem& fs, const QString& dir, const QString& name) {
    EntryKind kind = EntryKind::other;
    if (stored_entry_kind(fs, dir, name, kind))
        return EntryKind::other;
    return kind;
}

// Left in the per-user folder once `name` has been carried over into it, so
// that a file the operator later archives, moves or deletes there starts
// anew instead of bringing the program folder's older content back.
QString carried_over_marker(const QString& name) {
    return QLatin1Char('.') + name + QStringLiteral(".varnelo-carried-over");
}

// A lost marker only means a later start sets it again while the carried
// file is still there, so a failure to write it is not the operator's
// concern.
void mark_carried_over(FileSystem& fs, const QString& to, const QString& name) {
    (void)write_whole_file(fs, to, carried_over_marker(name),
                           "Varnelo: " + QFile::encodeName(name) +
                               " has been carried over into this folder from the program's "
                               "folder; while this file is here it is not carried over again.\r\n");
}

// Streams `name` from `from` into `to`, unchanged, unless `to` has one by
// now; `copied` tells which.
StorageStatus copy_stored_file(FileSystem& fs, const QString& from, const QString& to,
                               const QString& name, bool& copied) {
    copied = false;
    const QString source_path = QDir(from).filePath(name);
    DirectoryHandle source{invalid_handle, from};
    if (auto error = fs.open_directory(from, source.handle))
        return StorageError{source_path, error->reason};
    const auto close_directory = qScopeGuard([&] { (void)fs.close_directory(source.handle); });
    NativeHandle file = invalid_handle;
    if (auto error = fs.open_for_reading(source, name, file))
        return stored_file_error(source_path, *error);
    const auto close_file = qScopeGuard([&] { (void)fs.close(file); });
    AtomicFileWriter out(fs, to, name);
    if (auto error = out.open())
        return error;
    if (out.has_old_file())
        return std::nullopt; // never over a file that is there; marked by the caller
    constexpr qint64 piece = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[piece]);
    for (;;) {
        qint64 got = 0;
        if (auto error = fs.read(file, buffer.get(), piece, got))
            return StorageError{source_path, error->reason};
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

bool carry_over_pending(FileSystem& fs, const QString& from, const QString& to,
                        const QString& name) {
    return !from.isEmpty() && kind_in(fs, to, name) == EntryKind::missing &&
           kind_in(fs, to, carried_over_marker(name)) == EntryKind::missing &&
           kind_in(fs, from, name) == EntryKind::regular;
}

StorageStatus carry_over_stored_file(FileSystem& fs, const QString& from, const QString& to,
                                     const QString& name, bool& copied) {
    copied = false;
    if (!carry_over_pending(fs, from, to, name))
        return std::nullopt;
    if (auto error = copy_stored_file(fs, from, to, name, copied))
        return error;
    // Also when another start copied it first: either way it is there now.
    mark_carried_over(fs, to, name);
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
        for (const QString& name : stored_names()) {
            // A file carried over by a version without the marker, or whose
            // marker could not be written: it counts as carried over.
            if (!executable_dir.isEmpty() && kind_in(fs, choice.dir, name) == EntryKind::regular &&
                kind_in(fs, choice.dir, carried_over_marker(name)) == EntryKind::missing &&
                kind_in(fs, executable_dir, name) == EntryKind::regular)
                mark_carried_over(fs, choice.dir, name);
            bool copied = false;
            if (auto error = carry_over_stored_file(fs, executable_dir, choice.dir, name, copied))
                choice.copy_failures.push_back(*error);
            else if (copied)
                choice.copied << name;
        }
    }
    (void)remove_stale_temporary_files(fs, choice.dir, stored_names());
    return choice;
}

} // namespace varnelo
