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
        return std::nullopt; // never over a file that is there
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
           kind_in(fs, from, name) == EntryKind::regular;
}

StorageStatus carry_over_stored_file(FileSystem& fs, const QString& from, const QString& to,
                                     const QString& name, bool& copied) {
    copied = false;
    if (!carry_over_pending(fs, from, to, name))
        return std::nullopt;
    return copy_stored_file(fs, from, to, name, copied);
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
