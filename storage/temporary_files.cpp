// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/temporary_files.h"

#include "storage/atomic_file.h"
#include "storage/storage_error.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

namespace varnelo {

namespace {

// Temporary files carry a marker no person would put in a file name, so
// that the clean-up at start can never take one of the operator's files.
const QString temporary_marker = QStringLiteral(".varnelo-tmp-");

// A computer's name may hold any character; its tag in a file name holds
// eight hexadecimal digits.
QString host_tag(const QString& host) {
    return QString::fromLatin1(
        QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QRegularExpression temporary_name_pattern() {
    QStringList escaped;
    for (StoredFile file : {StoredFile::settings, StoredFile::records, StoredFile::tolerance})
        escaped << QRegularExpression::escape(stored_file_name(file));
    // Earlier versions named neither computer nor process.
    return QRegularExpression(
        QStringLiteral("^\\.(?:%1)%2(?:([0-9a-f]{8})-([0-9]{1,18})-)?[A-Za-z0-9]{6}$")
            .arg(escaped.join(QLatin1Char('|')), QRegularExpression::escape(temporary_marker)));
}

// Whether the temporary file `name` was left by a save that can no longer
// be writing it.
bool left_over(FileSystem& fs, const DirectoryHandle& dir, const QString& name,
               const QRegularExpressionMatch& match) {
    const QString tag = match.captured(1);
    if (!tag.isEmpty() && tag == host_tag(fs.host_name())) {
        const qint64 pid = match.captured(2).toLongLong();
        if (pid == fs.process_id() || !fs.process_exists(pid))
            return true;
    }
    FileIdentity identity;
    if (fs.entry_identity(dir, name, identity))
        return false;
    const qint64 untouched_ns =
        QDateTime::currentMSecsSinceEpoch() * 1000000 - identity.modified_ns;
    return untouched_ns >
           std::chrono::duration_cast<std::chrono::nanoseconds>(temporary_file_left_over_after)
               .count();
}

} // namespace

QString temporary_file_name(const QString& stored_name, const QString& host, qint64 pid,
                            const QString& suffix) {
    return QLatin1Char('.') + stored_name + temporary_marker + host_tag(host) + QLatin1Char('-') +
           QString::number(pid) + QLatin1Char('-') + suffix;
}

void remove_stale_temporary_files(FileSystem& fs, const QString& dir) {
    const QRegularExpression temporary = temporary_name_pattern();
    DirectoryHandle handle{invalid_handle, dir};
    if (fs.open_directory(dir, handle.handle))
        return;
    const auto close_directory = qScopeGuard([&] { (void)fs.close_directory(handle.handle); });
    QStringList names;
    if (fs.list_names(handle, names))
        return;
    names = names.filter(temporary);
    if (names.isEmpty())
        return; // the usual case: no need to create the lock file
    // A save that holds the lock may be writing one of them: then they are
    // left for the next start, which need not wait for it.
    LockedDirectory locked(fs);
    if (locked.open(dir, StoredFile::settings))
        return;
    for (const QString& name : std::as_const(names)) {
        EntryKind kind = EntryKind::missing;
        bool own = false;
        if (fs.entry_kind(locked.handle(), name, kind) || kind != EntryKind::regular ||
            fs.is_own_entry(locked.handle(), name, own) || !own ||
            !left_over(fs, locked.handle(), name, temporary.match(name)))
            continue;
        (void)fs.remove(locked.handle(), name);
    }
}

} // namespace varnelo
