// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Computers of a team saving into one shared folder whose system locks do
// not reach each other: each is a file system object of its own, with its
// own computer name, whose lock calls always succeed.
#include "platform/file_system.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/save_lock.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <memory>
#include <utility>

using namespace varnelo;

namespace {

const QByteArray header = QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e");
const QByteArray old_content = "2026/01/01 0:00:00\r\nold\r\n\r\n" + header + "\r\n";

// One computer of the team: its name, one running process (4242) besides
// its own, and a flock() that never sees the others'.
class Computer : public NativeFileSystem {
  public:
    explicit Computer(QString host, qint64 pid = 1000) : host_(std::move(host)), pid_(pid) {}
    QString host_name() override { return host_; }
    qint64 process_id() override { return pid_; }
    bool process_exists(qint64 pid) override { return pid == pid_ || pid == 4242; }
    SystemStatus try_lock(NativeHandle, bool& locked) override {
        locked = true;
        return std::nullopt;
    }
    std::chrono::milliseconds attribute_cache_time() override { return {}; }

  private:
    QString host_;
    qint64 pid_;
};

// A computer on which `before_sync` runs once, just before the first
// save's new file is synced: the moment another computer's save would
// slip in.
class Interrupted final : public Computer {
  public:
    Interrupted(std::function<void()> before_sync, int times = 1)
        : Computer(QStringLiteral("pc-b")), before_sync_(std::move(before_sync)), times_(times) {}
    SystemStatus sync(NativeHandle file) override {
        if (times_ > 0) {
            --times_;
            before_sync_();
        }
        return Computer::sync(file);
    }

  private:
    std::function<void()> before_sync_;
    int times_;
};

// Puts `content` in place of `name` in one step, as another computer's save
// does (on Windows too, where the file may be open meanwhile).
bool replace_in(const QString& dir, const QString& name, const QByteArray& content) {
    NativeFileSystem other;
    DirectoryHandle handle{invalid_handle, dir};
    if (!write_bytes(QDir(dir).filePath(QStringLiteral("staged")), content) ||
        other.open_directory(dir, handle.handle))
        return false;
    const bool renamed = !other.rename(handle, QStringLiteral("staged"), name);
    (void)other.close_directory(handle.handle);
    return renamed;
}

bool replace_record_file(const QString& dir, const QByteArray& content) {
#ifdef Q_OS_WIN
    // Windows renames nothing over a file that another program holds open,
    // as the save here does: the other computer's save rewrites it instead.
    return write_bytes(record_path(dir), content);
#else
    return replace_in(dir, QStringLiteral("sp-dbase.txt"), content);
#endif
}

// The lock another save left: its text, and when it was last touched.
bool plant_lock(const QString& dir, const QByteArray& content, const QDateTime& touched) {
    const QString path = QDir(dir).filePath(SaveLock::file_name);
    QFile file(path);
    return write_bytes(path, content) && file.open(QIODevice::ReadWrite) &&
           file.setFileTime(touched, QFileDevice::FileModificationTime);
}

// The record file as one computer sees it while its client still holds the
// size from before another computer's save: reads end there, and every look
// at the file gives that size, until the client's cache has expired.
class StaleSize final : public Computer {
  public:
    // With `sizes_stale` false, only the read ends early (a client that
    // drops the rest of a reply), the size is told right.
    StaleSize(qint64 seen, bool sizes_stale)
        : Computer(QStringLiteral("pc-b")), seen_(seen), sizes_stale_(sizes_stale) {}
    SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                  NativeHandle& file) override {
        auto error = Computer::open_for_reading(dir, name, file);
        if (!error && name == QStringLiteral("sp-dbase.txt"))
            record_ = file;
        return error;
    }
    SystemStatus identity(NativeHandle file, FileIdentity& id) override {
        auto error = Computer::identity(file, id);
        if (stale() && sizes_stale_ && file == record_)
            id.size = seen_;
        return error;
    }
    SystemStatus entry_identity(const DirectoryHandle& dir, const QString& name,
                                FileIdentity& id) override {
        auto error = Computer::entry_identity(dir, name, id);
        if (stale() && sizes_stale_ && name == QStringLiteral("sp-dbase.txt"))
            id.size = seen_;
        return error;
    }
    SystemStatus read(NativeHandle file, char* buffer, qint64 max, qint64& got) override {
        if (stale() && file == record_) {
            max = std::min(max, seen_ - read_);
            if (max <= 0) {
                got = 0;
                return std::nullopt;
            }
        }
        auto error = Computer::read(file, buffer, max, got);
        if (file == record_)
            read_ += got;
        return error;
    }
    std::chrono::milliseconds attribute_cache_time() override {
        expired_ = true;
        return {};
    }
    bool waited() const { return expired_; }

  private:
    bool stale() const { return !expired_; }
    qint64 seen_;
    bool sizes_stale_;
    NativeHandle record_ = invalid_handle;
    qint64 read_ = 0;
    bool expired_ = false;
};

QByteArray record(const QByteArray& report, const QDateTime& when = save_time) {
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss")).toLatin1() + "\r\n" + report +
           "\r\n\r\n";
}

} // namespace

class SaveLockTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        QVERIFY(write_bytes(record_path(path()), old_content));
    }

    // While one computer saves, another's save is told who holds the folder
    // and leaves everything as it is; it saves once the first is done.
    void a_save_on_another_computer_holds_the_folder() {
        Computer a(QStringLiteral("pc-a"));
        Computer b(QStringLiteral("pc-b"));
        AtomicFileWriter first(a, path(), StoredFile::records);
        QVERIFY(!first.open());

        const StorageStatus refused = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY(refused);
        QVERIFY2(refused->in_use, qPrintable(refused->reason));
        QVERIFY2(refused->reason.contains(QStringLiteral("ほかのコンピューター (pc-a) が保存中")),
                 qPrintable(refused->reason));
        QVERIFY2(refused->reason.contains(QStringLiteral("varnelo-saving.lock")),
                 qPrintable(refused->reason));
        const StorageStatus settings = write_settings(b, path(), SettingsValues{});
        QVERIFY(settings && settings->in_use);

        QVERIFY(!first.write("A\r\n"));
        QVERIFY(!first.commit());
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + "A\r\n");
        QVERIFY(!QFileInfo::exists(QDir(path()).filePath(SaveLock::file_name)));
    }

    void left_over_lock_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("seconds_untouched");
        QTest::addColumn<QString>("taken_over_from"); // empty: the lock holds
        const QDateTime since = QDateTime::currentDateTime();
        const QByteArray other = save_lock_content(QStringLiteral("pc-a"), 4242, since);
        const QByteArray ended_here = save_lock_content(QStringLiteral("pc-b"), 77, since);
        const QByteArray running_here = save_lock_content(QStringLiteral("pc-b"), 4242, since);
        const int stale = int(SaveLock::stale_after.count());
        QTest::newRow("another computer, touched just now") << other << 1 << QString();
        QTest::newRow("another computer, untouched for a while") << other << stale - 5 << QString();
        QTest::newRow("another computer, untouched past the limit")
            << other << stale + 5 << QStringLiteral("pc-a");
        QTest::newRow("this computer, a process that ended")
            << ended_here << 1 << QStringLiteral("pc-b");
        QTest::newRow("this computer, a process that runs") << running_here << 1 << QString();
        QTest::newRow("no holder written yet, just made") << QByteArray() << 1 << QString();
        QTest::newRow("no holder written, untouched past the limit")
            << QByteArray() << stale + 5 << QStringLiteral("不明なコンピューター");
    }
    // A lock whose holder is gone is taken over, and the save says so; a
    // live one, or one that may be, holds the save and names its computer.
    void left_over_lock() {
        QFETCH(QByteArray, content);
        QFETCH(int, seconds_untouched);
        QFETCH(QString, taken_over_from);
        QVERIFY(
            plant_lock(path(), content, QDateTime::currentDateTime().addSecs(-seconds_untouched)));
        Computer b(QStringLiteral("pc-b"));
        const StoredFiles files(b, path());

        const RecordSaveResult saved = files.save_record(QStringLiteral("B"), save_time);
        if (taken_over_from.isEmpty()) {
            QVERIFY(saved.failed && saved.failed->in_use);
            QCOMPARE(read_bytes(record_path(path())), old_content);
            QCOMPARE(read_bytes(QDir(path()).filePath(SaveLock::file_name)), content);
        } else {
            QVERIFY2(!saved.failed, qPrintable(saved.failed->reason));
            QCOMPARE(saved.lock_taken_over_from, taken_over_from);
            QCOMPARE(read_bytes(record_path(path())), record("B") + old_content);
            QVERIFY(!QFileInfo::exists(QDir(path()).filePath(SaveLock::file_name)));
        }
    }

    // The other computer ends its save just as this one reads who holds the
    // lock: the lock is gone, though this computer's client still lists it
    // for a moment. The save takes the lock anew and is saved.
    void a_lock_released_while_its_holder_is_read() {
        class CachedListing final : public Computer {
          public:
            CachedListing() : Computer(QStringLiteral("pc-b")) {}
            SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                          NativeHandle& file) override {
                if (name == SaveLock::file_name && !released) {
                    released = true;
                    QFile::remove(QDir(dir.path).filePath(name));
                    return SystemError{2, QStringLiteral("no such file"), FileErrorKind::not_found};
                }
                return Computer::open_for_reading(dir, name, file);
            }
            SystemStatus entry_kind(const DirectoryHandle& dir, const QString& name,
                                    EntryKind& kind) override {
                if (name == SaveLock::file_name && released && !listed_once) {
                    listed_once = true;
                    kind = EntryKind::regular;
                    return std::nullopt;
                }
                return Computer::entry_kind(dir, name, kind);
            }
            bool released = false;
            bool listed_once = false;
        } b;
        QVERIFY(plant_lock(
            path(), save_lock_content(QStringLiteral("pc-a"), 4242, QDateTime::currentDateTime()),
            QDateTime::currentDateTime()));
        const StorageStatus saved = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY2(!saved, qPrintable(saved->reason));
        QVERIFY(b.released);
        QCOMPARE(read_bytes(record_path(path())), record("B") + old_content);
        QVERIFY(!QFileInfo::exists(QDir(path()).filePath(SaveLock::file_name)));
    }

    // Another computer's save slipped in between reading the old records
    // and the rename: nothing is renamed, and the save starts again from
    // the file as it is now, keeping both records.
    void a_save_that_slipped_in_is_kept() {
        const QByteArray theirs = record("A", later_save_time) + old_content;
        Interrupted b([&] { QVERIFY(replace_record_file(path(), theirs)); });
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + theirs);
    }

    // A file that keeps changing under every try is left as the others made
    // it, and the operator is told; the record is not in it.
    void a_file_that_keeps_changing_is_told() {
        int saves = 0;
        Interrupted b(
            [&] {
                ++saves;
                QVERIFY(
                    replace_record_file(path(), record(QByteArray::number(saves)) + old_content));
            },
            record_save_attempts);
        const StorageStatus status = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY(status);
        QVERIFY(status->changed_meanwhile);
        QVERIFY2(status->reason.contains(QStringLiteral("書き換え")), qPrintable(status->reason));
        QCOMPARE(saves, record_save_attempts);
        QCOMPARE(read_bytes(record_path(path())),
                 record(QByteArray::number(record_save_attempts)) + old_content);
        QCOMPARE(files_left(), QStringList{QStringLiteral("sp-dbase.txt")});
    }

    // Another computer that took the lock over (thinking this one gone)
    // saves instead: this save renames nothing and waits its turn.
    void a_lock_taken_over_meanwhile_stops_the_rename() {
#ifdef Q_OS_WIN
        QSKIP("Windows lets nobody replace a lock file its holder keeps open");
#endif
        const QString lock = QDir(path()).filePath(SaveLock::file_name);
        const QByteArray theirs =
            save_lock_content(QStringLiteral("pc-a"), 4242, QDateTime::currentDateTime());
        Interrupted b([&] { QVERIFY(replace_in(path(), SaveLock::file_name, theirs)); });
        const StorageStatus status = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY(status && status->in_use);
        QCOMPARE(read_bytes(record_path(path())), old_content);
        QCOMPARE(read_bytes(lock), theirs);
    }

    void stale_cached_size_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<int>("short_by");
        QTest::addColumn<bool>("sizes_stale");
        QTest::addColumn<bool>("looked_again");
        QByteArray records;
        for (int i = 0; i < 40; ++i)
            records += record("record " + QByteArray::number(i));
        const QByteArray whole = records + header + "\r\n";
        QTest::newRow("size up to date: no wait") << whole << 0 << true << false;
        QTest::newRow("a file that ends on its header") << whole << 100 << true << true;
        QTest::newRow("cut on a line's end") << whole << int(header.size() + 2) << true << true;
        QTest::newRow("a file begun empty, without a header") << records << 100 << true << true;
        QTest::newRow("a read that ends early, the size told right")
            << whole << 100 << false << true;
    }
    // The size this computer still holds is from before another computer
    // saved: a read stops short of the end. The save finds that out, once
    // the cache has expired, and copies the whole file afresh.
    void stale_cached_size() {
        QFETCH(QByteArray, old);
        QFETCH(int, short_by);
        QFETCH(bool, sizes_stale);
        QFETCH(bool, looked_again);
        QVERIFY(write_bytes(record_path(path()), old));
        StaleSize b(old.size() - short_by, sizes_stale);
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + old);
        QCOMPARE(b.waited(), looked_again);
    }

    // This computer's client still held the name of a file that another
    // computer had just replaced: opening it fails once, a fresh look finds
    // the new file, and the record goes on top of it.
    void a_file_gone_under_its_name_is_looked_up_again() {
        class StaleName final : public Computer {
          public:
            StaleName() : Computer(QStringLiteral("pc-b")) {}
            SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                          NativeHandle& file) override {
                if (name == QStringLiteral("sp-dbase.txt") && failures_left > 0) {
                    --failures_left;
                    return SystemError{2, QStringLiteral("no such file")};
                }
                return Computer::open_for_reading(dir, name, file);
            }
            int failures_left = 1;
        } b;
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + old_content);
        QCOMPARE(b.failures_left, 0);
    }

    // A rename that finds no such file, where this computer's view of the
    // folder lagged behind another's save, renamed nothing: the save starts
    // again from a fresh read and is told as saved.
    void a_rename_that_finds_nothing_is_tried_afresh() {
        class LaggingView final : public Computer {
          public:
            LaggingView() : Computer(QStringLiteral("pc-b")) {}
            SystemStatus rename(const DirectoryHandle& dir, const QString& from,
                                const QString& to) override {
                if (refusals_left > 0) {
                    --refusals_left;
                    return SystemError{2, QStringLiteral("no such file"), FileErrorKind::not_found};
                }
                return Computer::rename(dir, from, to);
            }
            int refusals_left = 1;
        } b;
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + old_content);
        QCOMPARE(b.refusals_left, 0);
        QCOMPARE(files_left(), QStringList{QStringLiteral("sp-dbase.txt")});
    }

    // A share whose answer to a rename was lost did the rename: the save is
    // done, and told so.
    void a_rename_whose_answer_was_lost() {
        class LostAnswer final : public Computer {
          public:
            LostAnswer() : Computer(QStringLiteral("pc-b")) {}
            SystemStatus rename(const DirectoryHandle& dir, const QString& from,
                                const QString& to) override {
                if (auto error = Computer::rename(dir, from, to))
                    return error;
                return SystemError{5, QStringLiteral("answer lost")};
            }
        } b;
        QVERIFY(!put_record_on_top(b, path(), QStringLiteral("B"), save_time));
        QCOMPARE(read_bytes(record_path(path())), record("B") + old_content);
        QCOMPARE(files_left(), QStringList{QStringLiteral("sp-dbase.txt")});
    }

    // The share went away in the middle of a save: the half-written file
    // cannot be removed either, and the operator is told its name.
    void a_temporary_file_that_stays_is_named() {
        class GoneServer final : public Computer {
          public:
            GoneServer() : Computer(QStringLiteral("pc-b")) {}
            SystemStatus write(NativeHandle file, const char* data, qint64 size) override {
                if (size > 100) // the lock's text passes, the records do not
                    return SystemError{107, QStringLiteral("server gone")};
                return Computer::write(file, data, size);
            }
            SystemStatus remove(const DirectoryHandle& dir, const QString& name) override {
                if (name.contains(QStringLiteral(".varnelo-tmp-")))
                    return SystemError{107, QStringLiteral("server gone")};
                return Computer::remove(dir, name);
            }
        } b;
        QVERIFY(write_bytes(record_path(path()), QByteArray(4096, 'x') + old_content));
        const StorageStatus status = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY(status);
        QStringList left = files_left();
        left.removeOne(QStringLiteral("sp-dbase.txt"));
        QCOMPARE(left.size(), 1);
        QVERIFY2(status->reason.startsWith(QStringLiteral("server gone")),
                 qPrintable(status->reason));
        QVERIFY2(status->reason.contains(QDir::toNativeSeparators(QDir(path()).filePath(left[0]))),
                 qPrintable(status->reason));
        QVERIFY(left[0].startsWith(QStringLiteral(".sp-dbase.txt.varnelo-tmp-")));
    }

    // The share went away and its empty mount point (or another folder) now
    // stands at the same path: nothing is made there, and the operator is
    // told why.
    void a_folder_replaced_since_the_start_is_refused() {
        Computer b(QStringLiteral("pc-b"));
        const StoredFiles files(b, path());
        const QString away = path() + QStringLiteral("-away");
        QVERIFY(QDir().rename(path(), away));
        QVERIFY(QDir().mkdir(path()));
        const auto back = qScopeGuard([&] {
            QDir(path()).removeRecursively();
            QDir().rename(away, path());
        });

        const RecordSaveResult saved = files.save_record(QStringLiteral("B"), save_time);
        QVERIFY(saved.failed);
        QVERIFY2(saved.failed->reason.contains(
                     QStringLiteral("ネットワーク上のフォルダーとの接続が切れたか")),
                 qPrintable(saved.failed->reason));
        const StorageStatus settings = files.write_settings(SettingsValues{});
        QVERIFY(settings);
        QCOMPARE(settings->reason, saved.failed->reason);
        QCOMPARE(QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(read_bytes(record_path(away)), old_content);
    }

    // A save lock that is a folder, a link or a FIFO refuses every save: the
    // operator is told which file stands in the way, the lock file, not the
    // record file, which is an ordinary file.
    void a_save_lock_that_is_no_file_is_named() {
        QVERIFY(QDir(path()).mkdir(SaveLock::file_name));
        Computer b(QStringLiteral("pc-b"));
        const StorageStatus status = put_record_on_top(b, path(), QStringLiteral("B"), save_time);
        QVERIFY(status);
        QCOMPARE(read_bytes(record_path(path())), old_content);
        QVERIFY2(status->path.contains(SaveLock::file_name) ||
                     status->reason.contains(SaveLock::file_name),
                 qPrintable(status->path + QLatin1Char(' ') + status->reason));
    }

    // Everyone who may replace the record file must be able to read the
    // save lock to learn who holds it; otherwise a live save is reported as
    // a lock file to delete, and nobody waits for it.
    void the_save_lock_is_readable_by_whoever_may_save() {
#ifndef Q_OS_UNIX
        QSKIP("permission bits and the umask are POSIX's");
#else
        QVERIFY(QFile::setPermissions(record_path(path()),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther));
        const mode_t before = ::umask(077);
        const auto restore = qScopeGuard([&] { ::umask(before); });
        Computer a(QStringLiteral("pc-a"));
        AtomicFileWriter out(a, path(), StoredFile::records);
        QVERIFY(!out.open());
        const QFileInfo lock(QDir(path()).filePath(SaveLock::file_name));
        QVERIFY(lock.exists());
        QVERIFY2(lock.permissions() & QFileDevice::ReadGroup, "group cannot read the lock");
        QVERIFY2(lock.permissions() & QFileDevice::ReadOther, "others cannot read the lock");
#endif
    }

    // A save whose copy runs for longer than the lock's refresh interval
    // touches its lock, whatever the size of the file: otherwise another
    // computer takes it over as left over while it still saves.
    void a_slow_copy_touches_its_lock() {
        QVERIFY(write_bytes(record_path(path()), QByteArray(1 << 20, 'x') + old_content));
        Computer a(QStringLiteral("pc-a"));
        AtomicFileWriter out(a, path(), StoredFile::records);
        QVERIFY(!out.open());
        out.carries_old_content();
        const QString lock = QDir(path()).filePath(SaveLock::file_name);
        const QDateTime taken = QFileInfo(lock).lastModified();
        QVERIFY(taken.isValid());
        // A slow share: 64 KiB every second, for longer than refresh_every.
        QElapsedTimer copying;
        copying.start();
        char buffer[64 * 1024];
        while (copying.elapsed() < (SaveLock::refresh_every.count() + 2) * 1000) {
            qint64 got = 0;
            QVERIFY(!out.read_old(buffer, sizeof buffer, got));
            QVERIFY(got > 0);
            QVERIFY(!out.write(buffer, got));
            QThread::msleep(1000);
        }
        QVERIFY2(QFileInfo(lock).lastModified() > taken,
                 qPrintable(QFileInfo(lock).lastModified().toString(Qt::ISODateWithMs)));
    }

  private:
    QString path() const {
        return dir_->path();
    }
    // Besides the lock file of the system's locks, which stays.
    QStringList files_left() const {
        QStringList left = QDir(path()).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("varnelo.lock"));
        return left;
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(SaveLockTest)
#include "tst_save_lock.moc"
