// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Saves one record into the record file of the program directory argv[1] as
// the window does: through the stored files' save, on a thread of its own,
// its progress kept where the window reads it. With "--idle" it does
// everything but the save, to measure the idle size. With
// "--without-share-checks" the save leaves out what it does for a folder
// shared by several computers (the save lock made and removed, the record
// file looked at again before the rename), as the floor of those checks.
#include "storage/save_lock.h"
#include "storage/stored_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The native file system, but the save lock is a descriptor of a scratch
// file that no other computer sees (made and unlinked at once: the save
// brings its lock's mode and owner into line with the stored files, which
// done to /dev/null as root would take it from every other user), and every
// look at a file after the first answers what the first found, without
// asking the system again.
class WithoutShareChecks final : public varnelo::NativeFileSystem {
  public:
    using FileIdentity = varnelo::FileIdentity;
    using SystemStatus = varnelo::SystemStatus;
    SystemStatus create_new(const varnelo::DirectoryHandle& dir, const QString& name,
                            varnelo::NativeHandle& file) override {
        if (name != varnelo::SaveLock::file_name)
            return NativeFileSystem::create_new(dir, name, file);
        char scratch[] = "/tmp/varnelo-bench-lock-XXXXXX";
        file = ::mkostemp(scratch, O_CLOEXEC);
        if (file < 0)
            return varnelo::SystemError{errno, QString::fromLocal8Bit(std::strerror(errno))};
        ::unlink(scratch);
        lock_ = file;
        return std::nullopt;
    }
    SystemStatus remove(const varnelo::DirectoryHandle& dir, const QString& name) override {
        if (name == varnelo::SaveLock::file_name)
            return std::nullopt;
        return NativeFileSystem::remove(dir, name);
    }
    SystemStatus open_for_reading(const varnelo::DirectoryHandle& dir, const QString& name,
                                  varnelo::NativeHandle& file) override {
        auto error = NativeFileSystem::open_for_reading(dir, name, file);
        if (!error)
            names_.insert(file, name);
        return error;
    }
    SystemStatus identity(varnelo::NativeHandle file, FileIdentity& id) override {
        if (file == lock_) {
            id = {};
            return std::nullopt;
        }
        if (const auto known = seen_.constFind(file); known != seen_.cend()) {
            id = *known;
            return std::nullopt;
        }
        auto error = NativeFileSystem::identity(file, id);
        seen_.insert(file, id);
        if (names_.contains(file))
            by_name_.insert(names_.value(file), id);
        return error;
    }
    SystemStatus entry_identity(const varnelo::DirectoryHandle& dir, const QString& name,
                                FileIdentity& id) override {
        if (name == varnelo::SaveLock::file_name) {
            id = {};
            return std::nullopt;
        }
        if (const auto known = by_name_.constFind(name); known != by_name_.cend()) {
            id = *known;
            return std::nullopt;
        }
        return NativeFileSystem::entry_identity(dir, name, id);
    }
    SystemStatus touch(varnelo::NativeHandle) override { return std::nullopt; }
    // A number closed may come back for another file.
    SystemStatus close(varnelo::NativeHandle file) override {
        seen_.remove(file);
        names_.remove(file);
        return NativeFileSystem::close(file);
    }
    SystemStatus close_directory(varnelo::NativeHandle directory) override {
        seen_.remove(directory);
        return NativeFileSystem::close_directory(directory);
    }

  private:
    varnelo::NativeHandle lock_ = varnelo::invalid_handle;
    QHash<varnelo::NativeHandle, FileIdentity> seen_;
    QHash<varnelo::NativeHandle, QString> names_;
    QHash<QString, FileIdentity> by_name_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString report = QStringLiteral("内径計測ﾃﾞｰﾀー\r\n計測値  x1:10.012\t    y1:0.004\r\n"
                                          "計測値  x2:-0.017\t    y2:-9.988\r\n"
                                          "計測値  x3:-9.991\t    y3:0.021\r\n計測子  径:6\r\n"
                                          "中心計算結果\tx:0.011\ty:0.013\t直径:26.003");
    if (argc > 2 && std::strcmp(argv[2], "--idle") == 0)
        return report.isEmpty() ? 1 : 0;
    varnelo::NativeFileSystem native;
    WithoutShareChecks without_checks;
    const bool checks = !(argc > 2 && std::strcmp(argv[2], "--without-share-checks") == 0);
    varnelo::FileSystem& fs = checks ? static_cast<varnelo::FileSystem&>(native) : without_checks;
    const varnelo::StoredFiles stored(fs, dir);
    std::atomic<qint64> copied{0}, total{0};
    const varnelo::CopyProgress progress = [&](qint64 done, qint64 size) {
        total.store(size, std::memory_order_relaxed);
        copied.store(done, std::memory_order_relaxed);
    };
    varnelo::RecordSaveResult saved;
    std::thread saving(
        [&] { saved = stored.save_record(report, QDateTime::currentDateTime(), progress); });
    saving.join();
    if (const auto& error = saved.failed) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(error->path), qPrintable(error->reason));
        return 1;
    }
    return 0;
}
