// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/save_lock.h"

#include <QByteArrayList>

namespace varnelo {

const QString SaveLock::file_name = QStringLiteral("varnelo-saving.lock");

namespace {

// Enough for the few lines a lock holds; anything longer is not ours.
constexpr qint64 largest_lock = 4096;
// Another save may take the lock between two looks: take() tries again a
// few times before it calls the lock held.
constexpr int attempts = 4;

struct Holder {
    QString host;
    qint64 pid = 0;
};

Holder parse_holder(const QByteArray& content) {
    Holder holder;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith("host: "))
            holder.host = QString::fromUtf8(text.mid(6)).trimmed();
        else if (text.startsWith("pid: "))
            holder.pid = text.mid(5).toLongLong();
    }
    return holder;
}

QString unknown_computer() {
    return QStringLiteral("不明なコンピューター");
}

qint64 now_ns() {
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

} // namespace

QByteArray save_lock_content(const QString& host, qint64 pid, const QDateTime& since) {
    return "Varnelo: saving\r\nhost: " + host.toUtf8() + "\r\npid: " + QByteArray::number(pid) +
           "\r\nsince: " + since.toString(Qt::ISODate).toUtf8() + "\r\n";
}

SaveLock::~SaveLock() {
    release();
}

SaveLock::Outcome SaveLock::take(const DirectoryHandle& dir) {
    dir_ = dir;
    holder_.clear();
    taken_over_from_.clear();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        NativeHandle created = invalid_handle;
        auto error = fs_.create_new(dir_, file_name, created);
        if (!error) {
            const QByteArray content =
                save_lock_content(fs_.host_name(), fs_.process_id(), QDateTime::currentDateTime());
            auto failed = fs_.write(created, content.constData(), content.size());
            if (!failed)
                failed = fs_.identity(created, own_);
            if (failed) {
                (void)fs_.close(created);
                (void)fs_.remove(dir_, file_name);
                error_ = *failed;
                return Outcome::failed;
            }
            file_ = created;
            touched_ = std::chrono::steady_clock::now();
            return Outcome::taken;
        }
        if (error->kind != FileErrorKind::already_exists) {
            error_ = *error;
            return Outcome::failed;
        }
        FileIdentity seen;
        switch (look_at_holder(seen)) {
        case Look::gone:
            continue;
        case Look::live:
            return Outcome::held_by_another;
        case Look::failed:
            return Outcome::failed;
        case Look::left_over:
            break;
        }
        // Only the lock judged left over goes: one that another save took
        // over and made anew meanwhile stays.
        FileIdentity now;
        if (fs_.entry_identity(dir_, file_name, now) || now != seen)
            continue;
        if (auto removed = fs_.remove(dir_, file_name)) {
            EntryKind kind = EntryKind::missing;
            if (fs_.entry_kind(dir_, file_name, kind) || kind != EntryKind::missing) {
                error_ = *removed;
                return Outcome::failed;
            }
        }
        taken_over_from_ = holder_;
    }
    // Made and gone again under every look, or not yet readable: someone
    // else saves, whoever it is.
    if (holder_.isEmpty())
        holder_ = unknown_computer();
    return Outcome::held_by_another;
}

SaveLock::Look SaveLock::look_at_holder(FileIdentity& seen) {
    const auto vanished_or = [this](const SystemError& error) {
        EntryKind kind = EntryKind::missing;
        if (!fs_.entry_kind(dir_, file_name, kind) && kind == EntryKind::missing)
            return Look::gone;
        error_ = error;
        return Look::failed;
    };
    if (auto error = fs_.entry_identity(dir_, file_name, seen))
        return vanished_or(*error);
    NativeHandle file = invalid_handle;
    if (auto error = fs_.open_for_reading(dir_, file_name, file))
        return vanished_or(*error);
    QByteArray content(largest_lock, Qt::Uninitialized);
    qint64 got = 0;
    const auto read_error = fs_.read(file, content.data(), content.size(), got);
    (void)fs_.close(file);
    if (read_error)
        return vanished_or(*read_error);
    content.truncate(got);
    const Holder holder = parse_holder(content);
    // A lock just made may not hold its text yet: its holder is unknown,
    // but it is there.
    holder_ = holder.host.isEmpty() ? unknown_computer() : holder.host;
    const bool this_computer = !holder.host.isEmpty() && holder.host == fs_.host_name();
    if (this_computer && holder.pid > 0 &&
        (holder.pid == fs_.process_id() || !fs_.process_exists(holder.pid)))
        return Look::left_over;
    const qint64 untouched_ns = now_ns() - seen.modified_ns;
    if (untouched_ns > std::chrono::nanoseconds(stale_after).count())
        return Look::left_over;
    return Look::live;
}

void SaveLock::refresh() {
    if (!held())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - touched_ < refresh_every)
        return;
    touched_ = now;
    // A touch that fails only shortens the time before others take the lock
    // over; the check before the rename still finds that out.
    (void)fs_.touch(file_);
}

bool SaveLock::still_held() {
    FileIdentity now;
    return held() && !fs_.entry_identity(dir_, file_name, now) && now.same_file(own_);
}

void SaveLock::release() {
    if (!held())
        return;
    const bool ours = still_held();
    (void)fs_.close(file_);
    file_ = invalid_handle;
    if (ours)
        (void)fs_.remove(dir_, file_name);
}

} // namespace varnelo
