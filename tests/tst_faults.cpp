// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_system.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/handle_counting_file_system.h"
#include "tests/support/save_times.h"
#include "tests/support/stored_files.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <limits>

using namespace varnelo;

namespace {

// Every entry below `base` with its content, to show that nothing changed.
QStringList tree(const QString& base) {
    QStringList entries;
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QDir(base).relativeFilePath(info.filePath()) +
                       (info.isDir()
                            ? QStringLiteral("/")
                            : QStringLiteral(" = ") +
                                  QString::fromLatin1(read_bytes(info.filePath()).toHex()));
    }
    entries.sort();
    return entries;
}

// Makes the program directory below `base` unusable in one of the ways a
// desktop can; returns its path.
enum class Unusable { names_taken_by_directories, path_is_a_file, vanished };

QString make_unusable_directory(const QString& base, Unusable how) {
    const QString dir = base + QStringLiteral("/program");
    switch (how) {
    case Unusable::names_taken_by_directories:
        if (!QDir().mkpath(settings_path(dir)) || !QDir().mkpath(record_path(dir)))
            return {};
        break;
    case Unusable::path_is_a_file:
        if (!write_bytes(dir, "x"))
            return {};
        break;
    case Unusable::vanished:
        break;
    }
    return dir;
}

// Makes one call of the system fail as a failing disk or a network share does.
enum class FailingCall { write, sync_file, close_file, sync_directory };

class FailingFileSystem final : public HandleCountingFileSystem {
  public:
    explicit FailingFileSystem(FailingCall call) : call_(call) {}
    SystemStatus write(NativeHandle file, const char* data, qint64 size) override {
        if (call_ == FailingCall::write)
            return failure(ENOSPC);
        return NativeFileSystem::write(file, data, size);
    }
    SystemStatus sync(NativeHandle file) override {
        if (call_ == FailingCall::sync_file)
            return failure(EIO);
        return NativeFileSystem::sync(file);
    }
    SystemStatus close(NativeHandle file) override {
        const auto status = HandleCountingFileSystem::close(file); // never leak the descriptor
        if (call_ == FailingCall::close_file)
            return failure(EIO);
        return status;
    }
    SystemStatus sync_directory(const DirectoryHandle& dir) override {
        if (call_ == FailingCall::sync_directory)
            return failure(EIO);
        return NativeFileSystem::sync_directory(dir);
    }

  private:
    static SystemStatus failure(int code) {
        return SystemError{code, QStringLiteral("injected failure %1").arg(code)};
    }
    FailingCall call_;
};

// Another program's file under each of the first `taken` temporary names the
// writer picks, put there just before the writer creates it: the name is
// taken the way a collision takes it, and the system itself says so.
class TakenTemporaryNames final : public HandleCountingFileSystem {
  public:
    explicit TakenTemporaryNames(int taken) : taken_(taken) {}
    SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                            NativeHandle& file) override {
        if (name.contains(QStringLiteral(".varnelo-tmp-")) && planted.size() < taken_) {
            planted << name;
            if (!write_bytes(QDir(dir.path).filePath(name), others_content))
                return SystemError{EIO, QStringLiteral("could not take the name")};
        }
        return HandleCountingFileSystem::create_new(dir, name, file);
    }
    static inline const QByteArray others_content = "another program's file\r\n";
    QStringList planted;

  private:
    int taken_;
};

// The files in `dir`, in the order QStringList::sort() gives.
QStringList sorted_files(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// The same save through the untouched file system, in a directory of its own.
QByteArray undisturbed_save(Stored which, const QByteArray& old) {
    QTemporaryDir dir;
    if (!dir.isValid() || !write_bytes(stored_path(dir.path(), which), old))
        return "<could not save>";
    const StorageStatus status =
        which == Stored::settings
            ? write_settings(fs, dir.path(), SettingsValues{})
            : put_record_on_top(fs, dir.path(), QStringLiteral("R"), save_time);
    return status ? QByteArray("<could not save>") : read_bytes(stored_path(dir.path(), which));
}

} // namespace

class FaultTest : public QObject {
    Q_OBJECT
  private slots:
    void unusable_program_directory_is_an_error_data() {
        QTest::addColumn<Unusable>("how");
        QTest::newRow("file names taken by directories") << Unusable::names_taken_by_directories;
        QTest::newRow("directory path is an ordinary file") << Unusable::path_is_a_file;
        QTest::newRow("directory has vanished") << Unusable::vanished;
    }
    // Every stored-file operation names the file and a reason, and leaves
    // the disk as it was.
    void unusable_program_directory_is_an_error() {
        QFETCH(Unusable, how);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = make_unusable_directory(base.path(), how);
        QVERIFY(!dir.isEmpty());
        const QStringList before = tree(base.path());

        const StorageStatus ensured = ensure_settings_file(fs, dir);
        const StorageStatus written = write_settings(fs, dir, SettingsValues{});
        const StorageStatus read = read_settings_lines(fs, dir).error;
        const StorageStatus appended = put_record_on_top(fs, dir, QStringLiteral("R"), save_time);
        for (const StorageStatus& status : {ensured, written, read, appended}) {
            QVERIFY(status);
            QVERIFY(!status->reason.isEmpty());
        }
        QCOMPARE(ensured->path, settings_path(dir));
        QCOMPARE(written->path, settings_path(dir));
        QCOMPARE(read->path, settings_path(dir));
        QCOMPARE(appended->path, record_path(dir));
        QCOMPARE(tree(base.path()), before);
    }

    void injected_failure_keeps_the_old_file_data() {
        QTest::addColumn<FailingCall>("call");
        QTest::addColumn<Stored>("which");
        const std::pair<const char*, FailingCall> calls[] = {
            {"write (disk full)", FailingCall::write},
            {"fdatasync of the new file", FailingCall::sync_file},
            {"close of the new file", FailingCall::close_file}};
        for (const auto& [name, call] : calls) {
            QTest::addRow("settings: %s", name) << call << Stored::settings;
            QTest::addRow("records: %s", name) << call << Stored::record;
        }
    }
    // The failure is reported with the system's reason, the old file stays
    // and no temporary file is left.
    void injected_failure_keeps_the_old_file() {
        QFETCH(FailingCall, call);
        QFETCH(Stored, which);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = default_settings_content();
        QVERIFY(write_bytes(stored_path(dir.path(), which), old));
        FailingFileSystem failing(call);

        const StorageStatus status =
            which == Stored::settings
                ? write_settings(failing, dir.path(), SettingsValues{})
                : put_record_on_top(failing, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(status);
        QCOMPARE(status->path, stored_path(dir.path(), which));
        QVERIFY2(status->reason.startsWith(QStringLiteral("injected failure")),
                 qPrintable(status->reason));
        QCOMPARE(read_bytes(stored_path(dir.path(), which)), old);
        QCOMPARE(failing.open_handles, QList<NativeHandle>());
        QStringList expected{QFileInfo(stored_path(dir.path(), which)).fileName(),
                             QStringLiteral("varnelo.lock")};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    void taken_temporary_name_is_passed_over_data() {
        QTest::addColumn<Stored>("which");
        QTest::addColumn<int>("taken");
        QTest::newRow("settings: first name taken") << Stored::settings << 1;
        QTest::newRow("records: first name taken") << Stored::record << 1;
        QTest::newRow("records: three names in a row taken") << Stored::record << 3;
    }
    // A temporary name that exists already is another program's: the writer
    // takes a new name, saves, and leaves that file as it found it.
    void taken_temporary_name_is_passed_over() {
        QFETCH(Stored, which);
        QFETCH(int, taken);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = default_settings_content();
        QVERIFY(write_bytes(stored_path(dir.path(), which), old));
        TakenTemporaryNames names(taken);

        const StorageStatus status =
            which == Stored::settings
                ? write_settings(names, dir.path(), SettingsValues{})
                : put_record_on_top(names, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY2(!status, qPrintable(status ? status->reason : QString()));
        QCOMPARE(names.planted.size(), taken);
        QCOMPARE(names.open_handles, QList<NativeHandle>());
        const QByteArray saved = read_bytes(stored_path(dir.path(), which));
        QVERIFY(saved != old);
        QCOMPARE(saved, undisturbed_save(which, old));

        QStringList expected = names.planted;
        expected << QFileInfo(stored_path(dir.path(), which)).fileName()
                 << QStringLiteral("varnelo.lock");
        expected.sort();
        QCOMPARE(sorted_files(dir.path()), expected);
        for (const QString& name : std::as_const(names.planted))
            QCOMPARE(read_bytes(dir.filePath(name)), TakenTemporaryNames::others_content);
    }

    // When every name the writer tries is taken, it gives up with a reason
    // instead of trying for ever, and the stored file stays as it was.
    void every_temporary_name_taken_ends_the_save() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = default_settings_content();
        QVERIFY(write_bytes(record_path(dir.path()), old));
        TakenTemporaryNames names(std::numeric_limits<int>::max());

        const StorageStatus status =
            put_record_on_top(names, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(status);
        QCOMPARE(status->path, record_path(dir.path()));
        QVERIFY(!status->reason.isEmpty());
        QCOMPARE(read_bytes(record_path(dir.path())), old);
        QVERIFY(names.planted.size() > 1);
        QCOMPARE(names.open_handles, QList<NativeHandle>());
        QStringList expected = names.planted;
        expected << QStringLiteral("sp-dbase.txt") << QStringLiteral("varnelo.lock");
        expected.sort();
        QCOMPARE(sorted_files(dir.path()), expected);
    }

    // The rename has happened when the directory cannot be synced: the save
    // still counts as failed, since a power cut could bring back the old file.
    void failed_directory_sync_is_reported() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FailingFileSystem failing(FailingCall::sync_directory);
        const StorageStatus status =
            put_record_on_top(failing, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(status);
        QCOMPARE(status->path, record_path(dir.path()));
        QVERIFY(status->reason.startsWith(QStringLiteral("injected failure")));
        QCOMPARE(failing.open_handles, QList<NativeHandle>());
    }

    // A settings line holds what an input box can (32,767 characters); a
    // report is stored whole, however long.
    void long_texts_are_bounded_in_settings_and_whole_in_records() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString long_text(1 << 20, u'7');
        long_text[12345] = u'測';
        SettingsValues values;
        values.inputs[0] = long_text;
        values.inputs[6] = long_text;
        values.offset_caption = long_text;
        QVERIFY(!write_settings(fs, dir.path(), values));
        const auto read = read_settings_lines(fs, dir.path());
        QVERIFY(!read.error);
        QCOMPARE(read.lines.size(), 13);
        for (int line : {0, 6, 10}) {
            QCOMPARE(read.lines[line].size(), 32767);
            QCOMPARE(read.lines[line], long_text.left(32767));
        }

        const QString report = long_text + QStringLiteral("\r\n") + long_text;
        QVERIFY(!put_record_on_top(fs, dir.path(), report, save_time));
        QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("next"), save_time));
        const QByteArray bytes = read_bytes(record_path(dir.path()));
        const QByteArray line =
            QByteArray(12345, '7') + "\x91\xaa" + QByteArray((1 << 20) - 12346, '7');
        const QByteArray header = QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e");
        QCOMPARE(bytes, "2026/12/12 9:05:07\r\nnext\r\n\r\n2026/12/12 9:05:07\r\n" + line + "\r\n" +
                            line + "\r\n\r\n" + header + "\r\n");
    }
};

QTEST_GUILESS_MAIN(FaultTest)
#include "tst_faults.moc"
