// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/save_lock.h"

#include <QByteArrayList>
#include <QHash>
#include <QMutex>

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

// When a lock's time lies ahead of this computer's clock, the two clocks
// disagree and its age says nothing: it counts as left over once this
// program has seen it unchanged for the limit by its own steady clock. The
// sightings outlive one try, since every try is a new save (the window
// tries again every few milliseconds, the operator a minute later).
class Sightings {
  public:
    // How long the lock in `folder` has been seen exactly as `lock` is now.
    std::chrono::steady_clock::duration unchanged_for(const QString& folder,
                                                      const FileIdentity& lock) {
        const auto now = std::chrono::steady_clock::now();
        QMutexLocker locked(&mutex_);
        auto seen = seen_.find(folder);
        if (seen == seen_.end() || !(seen->lock == lock))
            seen = seen_.insert(folder, {lock, now});
        return now - seen->since;
    }

  private:
    struct Sighting {
        FileIdentity lock;
        std::chrono::steady_clock::time_point since;
    };
    QMutex mutex_;
    QHash<QString, Sighting> seen_;
};

Sightings& sightings() {
    static Sightings all;
    return all;
}

} // namespace

QByteArray save_lock_content(const QString& host, qint64 pid, const QDateTime& since) {
    return "Varnelo: saving\r\nhost: " + host.toUtf8() + "\r\npid: " + QByteArray::number(pid) +
           "\r\nsince: " + since.toString(Qt::ISODate).toUtf8() + "\r\n";
}

SaveLock::~SaveLock() {
    release();
}

void SaveLock::share_like(NativeHandle lock, const QString& like) {
    NativeHandle model = invalid_handle;
    if (like.isEmpty() || fs_.open_for_reading(dir_, like, model))
        return; // none yet: the folder's defaults, as for a new stored file
    // Best effort: a lock others cannot read still holds, they only cannot
    // tell whose it is.
    (void)fs_.keep_owner_and_mode(model, lock);
    (void)fs_.close(model);
}

SaveLock::Outcome SaveLock::take(const DirectoryHandle& dir, const QString& like) {
    dir_ = dir;
    holder_.clear();
    taken_over_from_.clear();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        NativeHandle created = invalid_handle;
        auto error = fs_.create_new(dir_, file_name, created);
        if (!error) {
            share_like(created, like);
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
        // Not found is the server's word that the holder has just released
        // it; a client may go on listing the name for a moment, so the
        // listing does not overrule that.
        if (error.kind == FileErrorKind::not_found)
            return Look::gone;
        EntryKind kind = EntryKind::missing;
        if (!fs_.entry_kind(dir_, file_name, kind) && kind == EntryKind::missing)
            return Look::gone;
        error_ = error;
        return Look::failed;
    };
    if (auto error = fs_.entry_identity(dir_, file_name, seen))
        return vanished_or(*error);
    QByteArray content;
    NativeHandle file = invalid_handle;
    if (auto error = fs_.open_for_reading(dir_, file_name, file)) {
        // Made by someone whose files this user may not read: a lock all
        // the same, whose holder is unknown.
        if (error->kind != FileErrorKind::access_denied)
            return vanished_or(*error);
    } else {
        content.resize(largest_lock);
        qint64 got = 0;
        const auto read_error = fs_.read(file, content.data(), content.size(), got);
        (void)fs_.close(file);
        if (read_error)
            return vanished_or(*read_error);
        content.truncate(got);
    }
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
    const bool time_ahead = -untouched_ns > std::chrono::nanoseconds(refresh_every).count();
    if (time_ahead && sightings().unchanged_for(dir_.path, seen) >= stale_after)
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
