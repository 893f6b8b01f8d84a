// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_system.h"
#include "platform/this_system.h"
#include "platform/user_data_directory.h"
#include "storage/program_directory.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/temporary_files.h"
#include "tests/support/handle_counting_file_system.h"
#include "tests/support/other_user.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <utility>

using namespace varnelo;

namespace {

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden |
                               QDir::System);
}

// A program directory that refuses new files, as a read-only mount does
// (the tests run as root, who may write anywhere else); writes to the
// temporary files of `fail_writes_to` fail as on a full disk.
class ReadOnlyDirectory final : public HandleCountingFileSystem {
  public:
    explicit ReadOnlyDirectory(QString dir) : dir_(std::move(dir)) {}
    bool can_create_files_in(const QString& path) override {
        return path != dir_ && NativeFileSystem::can_create_files_in(path);
    }
    SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                            NativeHandle& file) override {
        auto error = HandleCountingFileSystem::create_new(dir, name, file);
        if (!error && !fail_writes_to.isEmpty() && name.contains(fail_writes_to))
            failing_ = file;
        return error;
    }
    SystemStatus write(NativeHandle file, const char* data, qint64 size) override {
        if (file == failing_)
            return SystemError{ENOSPC, QStringLiteral("ディスクの空き容量が足りません。")};
        return NativeFileSystem::write(file, data, size);
    }
    SystemStatus close(NativeHandle file) override {
        if (file == failing_)
            failing_ = invalid_handle;
        return HandleCountingFileSystem::close(file);
    }
    QString fail_writes_to;

  private:
    QString dir_;
    NativeHandle failing_ = invalid_handle;
};

// The program directory read-only, and the copy of its record file into
// the per-user folder failing at the step named in `fail_at`; `before_copy`
// runs as the copy opens the original, after the check that the per-user
// folder lacks it (another window starting at the same time).
class FaultyRecordCopy final : public HandleCountingFileSystem {
  public:
    FaultyRecordCopy(QString from, QString to) : from_(std::move(from)), to_(std::move(to)) {}
    bool can_create_files_in(const QString& path) override {
        return path != from_ && NativeFileSystem::can_create_files_in(path);
    }
    SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                  NativeHandle& file) override {
        if (dir.path != from_ || name != record_name)
            return HandleCountingFileSystem::open_for_reading(dir, name, file);
        if (before_copy)
            std::exchange(before_copy, nullptr)();
        if (fail_at == u"open the original")
            return failure();
        auto status = HandleCountingFileSystem::open_for_reading(dir, name, file);
        original_ = status ? invalid_handle : file;
        return status;
    }
    SystemStatus read(NativeHandle file, char* buffer, qint64 max, qint64& got) override {
        if (file == original_ && fail_at == u"read the original")
            return failure();
        return NativeFileSystem::read(file, buffer, max, got);
    }
    SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                            NativeHandle& file) override {
        const bool copy = dir.path == to_ && name.startsWith(QLatin1Char('.') + record_name +
                                                             QStringLiteral(".varnelo-tmp"));
        if (copy && fail_at == u"create the copy")
            return failure();
        auto status = HandleCountingFileSystem::create_new(dir, name, file);
        if (copy && !status)
            copy_ = file;
        return status;
    }
    SystemStatus write(NativeHandle file, const char* data, qint64 size) override {
        if (file == copy_ && fail_at == u"write the copy")
            return failure();
        return NativeFileSystem::write(file, data, size);
    }
    SystemStatus sync(NativeHandle file) override {
        if (file == copy_ && fail_at == u"sync the copy")
            return failure();
        return NativeFileSystem::sync(file);
    }
    SystemStatus rename(const DirectoryHandle& dir, const QString& from,
                        const QString& to) override {
        if (dir.path == to_ && to == record_name && fail_at == u"put the copy in place")
            return failure();
        return NativeFileSystem::rename(dir, from, to);
    }

    const QString record_name = QStringLiteral("sp-dbase.txt");
    QString fail_at;
    std::function<void()> before_copy;

  private:
    static SystemError failure() { return SystemError{EIO, QStringLiteral("入出力エラーです。")}; }
    QString from_, to_;
    NativeHandle original_ = invalid_handle, copy_ = invalid_handle;
};

} // namespace

class ProgramDirectoryTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(home_.isValid()); }
    void init() { QDir(user_data()).removeRecursively(); }

    void writable_program_directory_is_used_and_left_clean() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        HandleCountingFileSystem files;
        const ProgramDirectoryChoice choice =
            choose_program_directory(files, dir.path(), user_data());
        QCOMPARE(files.open_handles, QList<NativeHandle>());
        QCOMPARE(choice.dir, dir.path());
        QVERIFY(!choice.per_user);
        QVERIFY(choice.copied.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{});
    }

    void unusable_program_directory_falls_back_to_the_user_directory_data() {
        QTest::addColumn<QString>("executable_dir");
        QTest::newRow("not found") << QString();
        QTest::newRow("below an ordinary file") << QStringLiteral("file/below");
        QTest::newRow("vanished") << QStringLiteral("gone");
        // On Windows the program's directory decides by its access list,
        // which Wine does not enforce; the read-only case below covers it.
        if (!built_for_windows)
            QTest::newRow("installed copy") << QStringLiteral("/usr/bin");
    }
    void unusable_program_directory_falls_back_to_the_user_directory() {
        QFETCH(QString, executable_dir);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write_bytes(dir.filePath(QStringLiteral("file")), "x"));
        if (!executable_dir.isEmpty() && !executable_dir.startsWith(u'/'))
            executable_dir = dir.filePath(executable_dir);
        const ProgramDirectoryChoice choice =
            choose_program_directory(fs_, executable_dir, user_data());
        QCOMPARE(choice.dir, user_data());
        QVERIFY(choice.per_user);
        QVERIFY(QFileInfo(choice.dir).isDir());
        QVERIFY(choice.copied.isEmpty());
        QVERIFY(choice.copy_failures.empty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/bin/zofspcalc.ini")));
    }

    void read_only_program_directory_hands_its_files_over_once() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray settings = "1\r\n2\r\n\x93\xe0\r\n";
        const QByteArray records = "2026/12/12 9:05:07\r\nR\r\n\r\nheader\r\n";
        QVERIFY(write_bytes(settings_path(dir.path()), settings));
        QVERIFY(write_bytes(record_path(dir.path()), records));
        ReadOnlyDirectory read_only(dir.path());

        const ProgramDirectoryChoice first =
            choose_program_directory(read_only, dir.path(), user_data());
        QCOMPARE(first.dir, user_data());
        QCOMPARE(first.copied,
                 (QStringList{QStringLiteral("zofspcalc.ini"), QStringLiteral("sp-dbase.txt")}));
        QVERIFY(first.copy_failures.empty());
        QCOMPARE(read_bytes(settings_path(first.dir)), settings);
        QCOMPARE(read_bytes(record_path(first.dir)), records);
        QCOMPARE(read_only.open_handles, QList<NativeHandle>()); // the copied files closed

        // From now on the per-user files are the operator's: never copied over again.
        QVERIFY(write_bytes(record_path(first.dir), "newer"));
        const ProgramDirectoryChoice second =
            choose_program_directory(read_only, dir.path(), user_data());
        QCOMPARE(second.dir, user_data());
        QVERIFY(second.copied.isEmpty());
        QCOMPARE(read_bytes(record_path(first.dir)), QByteArray("newer"));
        QCOMPARE(read_bytes(settings_path(dir.path())), settings);
    }

    void carried_over_records_never_come_back_data() {
        QTest::addColumn<bool>("by_an_earlier_version");
        QTest::addColumn<bool>("archived");
        QTest::newRow("carried over at this start, then archived") << false << true;
        QTest::newRow("carried over at this start, then deleted") << false << false;
        // Carried over before the per-user folder remembered it.
        QTest::newRow("carried over by an earlier version, then archived") << true << true;
        QTest::newRow("carried over by an earlier version, then deleted") << true << false;
    }
    // Once the older records are in the per-user file, what the operator
    // does with that file is final: neither a start nor a save copies the
    // program folder's records into a new file again.
    void carried_over_records_never_come_back() {
        QFETCH(bool, by_an_earlier_version);
        QFETCH(bool, archived);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray older = "2025/01/10 8:00:00\r\nolder\r\n\r\nheader\r\n";
        QVERIFY(write_bytes(record_path(dir.path()), older));
        ReadOnlyDirectory read_only(dir.path());
        if (by_an_earlier_version) {
            QVERIFY(QDir().mkpath(user_data()));
            QVERIFY(write_bytes(record_path(user_data()), older));
        }
        const ProgramDirectoryChoice first =
            choose_program_directory(read_only, dir.path(), user_data());
        QCOMPARE(first.copied.isEmpty(), by_an_earlier_version);
        QCOMPARE(read_bytes(record_path(user_data())), older);

        const QString archive = home_.filePath(QStringLiteral("records-2025.txt"));
        QFile::remove(archive);
        QVERIFY(archived ? QFile::rename(record_path(user_data()), archive)
                         : QFile::remove(record_path(user_data())));
        QVERIFY(!carry_over_pending(read_only, dir.path(), user_data(), StoredFile::records));
        const ProgramDirectoryChoice next =
            choose_program_directory(read_only, dir.path(), user_data());
        QVERIFY(next.copied.isEmpty());
        bool copied = true;
        QVERIFY(!carry_over_stored_file(read_only, dir.path(), user_data(), StoredFile::records,
                                        copied));
        QVERIFY(!copied);
        QVERIFY(!QFileInfo::exists(record_path(user_data())));

        QVERIFY(!put_record_on_top(read_only, user_data(), QStringLiteral("new"),
                                   QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7))));
        QCOMPARE(read_bytes(record_path(user_data())),
                 "2026/12/12 9:05:07\r\nnew\r\n\r\n" +
                     QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e") + "\r\n");
        QCOMPARE(read_bytes(record_path(dir.path())), older);
        if (archived)
            QCOMPARE(read_bytes(archive), older);
        QCOMPARE(read_only.open_handles, QList<NativeHandle>());
    }

    // A copy that fails is told with the file and the reason, and tried
    // again at the next start; what was copied is never copied over.
    void failed_copy_is_told_and_tried_again() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write_bytes(settings_path(dir.path()), "settings\r\n"));
        QVERIFY(write_bytes(record_path(dir.path()), "records\r\n"));
        ReadOnlyDirectory read_only(dir.path());
        read_only.fail_writes_to = QStringLiteral("sp-dbase.txt");
        {
            const ProgramDirectoryChoice first =
                choose_program_directory(read_only, dir.path(), user_data());
            QCOMPARE(first.copied, QStringList{QStringLiteral("zofspcalc.ini")});
            QCOMPARE(first.copy_failures.size(), size_t(1));
            QCOMPARE(first.copy_failures[0].path, record_path(user_data()));
            QVERIFY(!first.copy_failures[0].reason.isEmpty());
            QVERIFY(!QFileInfo::exists(record_path(user_data())));
        }
        QVERIFY(write_bytes(settings_path(user_data()), "the operator's\r\n"));
        read_only.fail_writes_to.clear();
        const ProgramDirectoryChoice second =
            choose_program_directory(read_only, dir.path(), user_data());
        QCOMPARE(second.copied, QStringList{QStringLiteral("sp-dbase.txt")});
        QVERIFY(second.copy_failures.empty());
        QCOMPARE(read_bytes(record_path(user_data())), QByteArray("records\r\n"));
        QCOMPARE(read_bytes(settings_path(user_data())), QByteArray("the operator's\r\n"));
    }

    // Another window, started at the same moment, carries the record file
    // over first: this start finds it there as it copies. It copies nothing
    // over it, says it copied nothing, and no later start copies it either.
    void a_file_carried_over_by_another_window_first_is_not_reported_as_copied() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write_bytes(settings_path(dir.path()), "settings\r\n"));
        QVERIFY(write_bytes(record_path(dir.path()), "program folder's records\r\n"));
        FaultyRecordCopy fs(dir.path(), user_data());
        const QByteArray theirs = "the other window's records\r\n";
        fs.before_copy = [&] { QVERIFY(write_bytes(record_path(user_data()), theirs)); };

        const ProgramDirectoryChoice first = choose_program_directory(fs, dir.path(), user_data());
        QCOMPARE(first.dir, user_data());
        QCOMPARE(first.copied, QStringList{QStringLiteral("zofspcalc.ini")});
        QVERIFY(first.copy_failures.empty());
        QCOMPARE(read_bytes(record_path(user_data())), theirs);
        QCOMPARE(fs.open_handles, QList<NativeHandle>());

        QVERIFY(QFile::remove(record_path(user_data()))); // archived by the operator
        const ProgramDirectoryChoice next = choose_program_directory(fs, dir.path(), user_data());
        QVERIFY(next.copied.isEmpty());
        QVERIFY(!QFileInfo::exists(record_path(user_data())));
    }

    // A copy that fails at any one step is told, with the file that could
    // not be read or written, and leaves nothing half made in the per-user
    // folder; the next start makes the copy.
    void a_copy_failing_at_each_step_is_told_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("reading");
        QTest::newRow("opening the original") << "open the original" << true;
        QTest::newRow("reading the original") << "read the original" << true;
        QTest::newRow("creating the copy") << "create the copy" << false;
        QTest::newRow("writing the copy") << "write the copy" << false;
        QTest::newRow("syncing the copy") << "sync the copy" << false;
        QTest::newRow("putting the copy in place") << "put the copy in place" << false;
    }
    void a_copy_failing_at_each_step_is_told() {
        QFETCH(QString, step);
        QFETCH(bool, reading);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write_bytes(settings_path(dir.path()), "settings\r\n"));
        const QByteArray records = "records\r\n";
        QVERIFY(write_bytes(record_path(dir.path()), records));
        FaultyRecordCopy fs(dir.path(), user_data());
        fs.fail_at = step;

        const ProgramDirectoryChoice first = choose_program_directory(fs, dir.path(), user_data());
        QCOMPARE(first.copied, QStringList{QStringLiteral("zofspcalc.ini")});
        QCOMPARE(first.copy_failures.size(), size_t(1));
        QCOMPARE(first.copy_failures[0].path, record_path(reading ? dir.path() : user_data()));
        QVERIFY(first.copy_failures[0].reason.contains(QStringLiteral("入出力エラーです。")));
        QStringList left = entries(user_data());
        left.removeOne(QStringLiteral("varnelo.lock"));
        QCOMPARE(left, (QStringList{QStringLiteral(".zofspcalc.ini.varnelo-carried-over"),
                                    QStringLiteral("zofspcalc.ini")}));
        QCOMPARE(fs.open_handles, QList<NativeHandle>());

        fs.fail_at.clear();
        const ProgramDirectoryChoice next = choose_program_directory(fs, dir.path(), user_data());
        QCOMPARE(next.copied, QStringList{QStringLiteral("sp-dbase.txt")});
        QVERIFY(next.copy_failures.empty());
        QCOMPARE(read_bytes(record_path(user_data())), records);
    }

    void no_place_for_the_files_without_a_user_folder() {
        const ProgramDirectoryChoice choice = choose_program_directory(fs_, QString(), QString());
        QVERIFY(choice.dir.isEmpty());
        QVERIFY(choice.per_user);
    }

    // The operator's own copies and other users' files stay, whatever their
    // names; only this user's temporary files of a killed save go: those
    // this computer wrote in a process that has ended, and those nobody has
    // written to for a day. A file that another computer, or an earlier
    // version, may be writing right now stays.
    void only_our_stale_temporary_files_are_removed_at_start() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList operators_files{QStringLiteral("sp-dbase.txt.backup"),
                                          QStringLiteral("sp-dbase.txt.202501"),
                                          QStringLiteral("zofspcalc.ini.backup"),
                                          QStringLiteral("sp-dbase.txt.bak"),
                                          QStringLiteral("zofspcalc.ini.orig"),
                                          QStringLiteral("sp-dbase.txt.Ab3xYz"),
                                          QStringLiteral("zofspcalc.ini.000000"),
                                          QStringLiteral("sp-dbase.txt"),
                                          QStringLiteral("notes.txt"),
                                          QStringLiteral(".sp-dbase.txt.varnelo-tmp-1234567"),
                                          QStringLiteral("sp-dbase.txt.varnelo-tmp-Ab3xYz")};
        for (const QString& name : operators_files)
            QVERIFY(write_bytes(dir.filePath(name), name.toUtf8() + "\r\n\x93\xe0"));
        const QDateTime day_and_a_bit_ago = QDateTime::currentDateTime().addSecs(-25 * 3600);
        const auto plant = [&](const QString& name, const QDateTime& written) {
            const QString path = dir.filePath(name);
            QFile file(path);
            return write_bytes(path, "half a record") && file.open(QIODevice::ReadWrite) &&
                   file.setFileTime(written, QFileDevice::FileModificationTime);
        };
        const QDateTime just_now = QDateTime::currentDateTime();
        const QString here = fs_.host_name();
        // Removed: this computer's, of an ended process; anyone's, a day old.
        QVERIFY(plant(temporary_file_name(QStringLiteral("sp-dbase.txt"), here, ended_pid,
                                          QStringLiteral("Ab3xYz")),
                      just_now));
        QVERIFY(plant(QStringLiteral(".zofspcalc.ini.varnelo-tmp-000000"), day_and_a_bit_ago));
        QVERIFY(
            plant(temporary_file_name(QStringLiteral("sp-dbase.txt"), QStringLiteral("other-pc"),
                                      running_pid, QStringLiteral("Old123")),
                  day_and_a_bit_ago));
        // Kept: a running process's, another computer's, an earlier
        // version's that was written to just now.
        const QStringList being_written{temporary_file_name(QStringLiteral("sp-dbase.txt"), here,
                                                            running_pid, QStringLiteral("Run123")),
                                        temporary_file_name(QStringLiteral("sp-dbase.txt"),
                                                            QStringLiteral("other-pc"), ended_pid,
                                                            QStringLiteral("Far123")),
                                        QStringLiteral(".sp-dbase.txt.varnelo-tmp-Ver123")};
        for (const QString& name : being_written)
            QVERIFY(plant(name, just_now));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".sp-dbase.txt.varnelo-tmp-dirABC")));
        QStringList kept = operators_files + being_written +
                           QStringList{QStringLiteral(".sp-dbase.txt.varnelo-tmp-dirABC")};
        // Another user's file of our temporary name, in a shared folder,
        // where this system has owners and this process may give a file away.
        const QString theirs = QStringLiteral(".zofspcalc.ini.varnelo-tmp-xyz789");
        QVERIFY(plant(theirs, day_and_a_bit_ago));
        if (give_to_another_user(dir.filePath(theirs)))
            kept << theirs;
        else
            QVERIFY(QFile::remove(dir.filePath(theirs)));

        QCOMPARE(choose_program_directory(fs_, dir.path(), user_data()).dir, dir.path());
        QStringList left = entries(dir.path());
        left.removeOne(QStringLiteral("varnelo.lock"));
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
        for (const QString& name : operators_files)
            QCOMPARE(read_bytes(dir.filePath(name)), name.toUtf8() + "\r\n\x93\xe0");
    }

  private:
    // Which processes run is asked of the file system's seam: one number
    // stands for a running save, any other for one that has ended.
    static constexpr qint64 running_pid = 4242;
    static constexpr qint64 ended_pid = 4343;
    class ProcessTable final : public NativeFileSystem {
      public:
        bool process_exists(qint64 pid) override { return pid == running_pid; }
    };

    QString user_data() const { return home_.filePath(QStringLiteral("data/varnelo")); }
    QTemporaryDir home_;
    ProcessTable fs_;
};

QTEST_GUILESS_MAIN(ProgramDirectoryTest)
#include "tst_program_directory.moc"
