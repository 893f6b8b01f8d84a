// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>

namespace varnelo {

// The lock that computers sharing the program's folder over a network hold
// while they save. A lock taken with flock() or LockFileEx() is kept by the
// computer that takes it, and a share mounted without lock forwarding (SMB's
// `nobrl`, NFS without its lock daemon, some NAS) never tells the others. A
// file created only when it does not exist yet is decided by the share's
// server itself: whoever creates "varnelo-saving.lock" saves, the others
// wait.
//
// The file names its holder (computer, process, start) for whoever finds it.
// Its holder touches it while a long save runs; a lock whose process is
// gone on this computer, or that nobody has touched for `stale_after`, was
// left by a save that ended without removing it (a crash, a power cut, a
// lost connection) and is taken over.
class SaveLock {
  public:
    static const QString file_name;
    // A holder touches the lock at least this often while it saves...
    static constexpr std::chrono::seconds refresh_every{10};
    // ...so one untouched for this long is left over.
    static constexpr std::chrono::seconds stale_after{60};

    explicit SaveLock(FileSystem& fs) : fs_(fs) {}
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    enum class Outcome { taken, held_by_another, failed };
    // Tries once to take the lock in `dir`. When another save holds it,
    // `holder()` names its computer; when it fails, `error()` tells why.
    // The lock gets the owner, group and permissions of the stored file
    // `like` where it can, so that whoever may save can read who holds it.
    Outcome take(const DirectoryHandle& dir, const QString& like = {});

    // Touches the lock when it is due: a long copy calls this often.
    void refresh();
    // Whether the lock in the folder is still the one this object took (no
    // other computer has taken it over as left over).
    bool still_held();
    // Removes the lock, unless another save has taken it over meanwhile.
    void release();

    bool held() const { return file_ != invalid_handle; }
    // The computer (and process) that holds the lock, for the operator.
    const QString& holder() const { return holder_; }
    // Who left the lock that take() took over; empty when there was none.
    const QString& taken_over_from() const { return taken_over_from_; }
    const SystemError& error() const { return error_; }

  private:
    enum class Look { gone, live, left_over, failed };
    Look look_at_holder(FileIdentity& seen);
    void share_like(NativeHandle lock, const QString& like);

    FileSystem& fs_;
    DirectoryHandle dir_;
    NativeHandle file_ = invalid_handle;
    FileIdentity own_;
    std::chrono::steady_clock::time_point touched_;
    QString holder_;
    QString taken_over_from_;
    SystemError error_;
};

// The text a lock file holds: who took it, and when.
QByteArray save_lock_content(const QString& host, qint64 pid, const QDateTime& since);

} // namespace varnelo
