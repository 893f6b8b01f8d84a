#include "platform/file_system.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <limits>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace varnelo;

namespace {

const QDateTime save_time(QDate(2026, 12, 12), QTime(9, 5, 7));

[[maybe_unused]] QByteArray large_record_file(int records) {
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        bytes += "2026/01/01 10:00:00\r\n\x93\xe0\x8c\x61\x8c\x76\x91\xaa\r\n";
        bytes += "x1:" + QByteArray::number(i) + "\t    y1:0.004\r\n\r\n";
    }
    return bytes + "Varnelo header\r\n";
}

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

#ifndef Q_OS_WIN
pid_t start_save(const QString& dir) {
    const pid_t child = fork();
    if (child == 0)
        _exit(append_record(fs, dir, QStringLiteral("R"), save_time) ? 1 : 0);
    return child;
}
#endif

#ifndef Q_OS_WIN
// Every entry below `base`: links with their targets, regular files with
// their content, other kinds by type. Never opens a FIFO or a device.
QStringList snapshot(const QString& base) {
    QStringList entries;
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString what;
        if (S_ISLNK(st.st_mode))
            what = QStringLiteral("-> ") + QFile::symLinkTarget(path);
        else if (S_ISREG(st.st_mode))
            what = QStringLiteral("= ") + QString::fromLatin1(read_bytes(path).toHex());
        else
            what = QStringLiteral("mode %1 uid %2").arg(st.st_mode, 0, 8).arg(st.st_uid);
        entries << QDir(base).relativeFilePath(path) + u' ' + what;
    }
    entries.sort();
    return entries;
}

#endif

enum class Stored { settings, record };

QString stored_path(const QString& dir, Stored which) {
    return which == Stored::settings ? settings_path(dir) : record_path(dir);
}

// Every operation on the stored file; each must fail.
[[maybe_unused]] QList<StorageStatus> every_operation(const QString& dir, Stored which) {
    if (which == Stored::record)
        return {append_record(fs, dir, QStringLiteral("R"), save_time)};
    return {ensure_settings_file(fs, dir), read_settings_lines(fs, dir).error,
            write_settings(fs, dir, SettingsValues{})};
}

enum class Hostile { link_to_outside_file, link_to_device, dangling_link, fifo, directory };

#ifndef Q_OS_WIN
bool make_hostile(Hostile how, const QString& entry, const QString& outside) {
    const QByteArray at = QFile::encodeName(entry);
    switch (how) {
    case Hostile::link_to_outside_file:
        return write_bytes(outside + QStringLiteral("/target"), "precious\r\n") &&
               QFile::link(outside + QStringLiteral("/target"), entry);
    case Hostile::link_to_device: // a private copy of /dev/null
        return mknod(QFile::encodeName(outside + QStringLiteral("/null")).constData(),
                     S_IFCHR | 0666, makedev(1, 3)) == 0 &&
               QFile::link(outside + QStringLiteral("/null"), entry);
    case Hostile::dangling_link:
        return QFile::link(outside + QStringLiteral("/missing"), entry);
    case Hostile::fifo:
        return mkfifo(at.constData(), 0666) == 0;
    case Hostile::directory:
        return QDir().mkdir(entry);
    }
    return false;
}
#endif

// Makes one call of the system fail as a failing disk or a network share does.
enum class FailingCall { write, sync_file, close_file, sync_directory };

class FailingFileSystem final : public NativeFileSystem {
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
        const auto status = NativeFileSystem::close(file); // never leak the descriptor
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

} // namespace

class FaultTest : public QObject {
    Q_OBJECT
  private slots:
    // A save killed at any moment leaves the whole old file or the whole new
    // one, never a mixture or a cut-off file.
    void killed_save_leaves_old_or_new_file() {
#ifdef Q_OS_WIN
        QSKIP("kills saves in children made with fork(), which Windows lacks");
#else
        QTemporaryDir dir;
        const QByteArray old = large_record_file(400'000); // about 20 MiB
        const QString path = record_path(dir.path());
        QVERIFY(write_bytes(path, old));

        // Undisturbed saves give the new content and the shortest time a save
        // takes; kills are spread over that time.
        qint64 save_us = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(write_bytes(path, old));
            QElapsedTimer timer;
            timer.start();
            int status = 0;
            QVERIFY(waitpid(start_save(dir.path()), &status, 0) > 0 && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0);
            save_us = qMin(save_us, qMax<qint64>(timer.nsecsElapsed() / 1000, 1000));
        }
        const QByteArray saved = read_bytes(path);
        QVERIFY(saved.endsWith(old));
        QVERIFY(saved.startsWith("2026/12/12 9:05:07\r\nR\r\n\r\n"));

        // The kill times are random; a failing run is replayed by setting
        // VARNELO_KILL_SEED to the seed it logged.
        bool seed_given = false;
        quint32 seed = qEnvironmentVariable("VARNELO_KILL_SEED").toUInt(&seed_given);
        if (!seed_given)
            seed = QRandomGenerator::system()->generate();
        qInfo("kill times from seed %u", seed);
        QRandomGenerator kill_times(seed);
        int interrupted = 0;
        int killed_after_rename = 0;
        for (int round = 0; round < 40; ++round) {
            QVERIFY(write_bytes(path, old));
            const pid_t child = start_save(dir.path());
            QVERIFY(child > 0);
            // Slightly past the shortest save, so some kills meet the rename.
            usleep(useconds_t(kill_times.bounded(save_us * 11 / 10)));
            kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            if (WIFSIGNALED(status))
                ++interrupted;
            const QByteArray now = read_bytes(path);
            if (WIFSIGNALED(status) && now == saved)
                ++killed_after_rename;
            QVERIFY2(now == old || now == saved,
                     qPrintable(QStringLiteral("round %1 (seed %2) left %3 bytes")
                                    .arg(round)
                                    .arg(seed)
                                    .arg(now.size())));
            // Whatever the kill left behind is not a stored file.
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                if (name != QStringLiteral("sp-dbase.txt"))
                    QFile::remove(dir.filePath(name));
            }
        }
        qInfo("%d of 40 saves were killed before they finished, %d of them after the new file "
              "had replaced the old",
              interrupted, killed_after_rename);
        QVERIFY2(interrupted >= 10, "too few saves were interrupted to show anything");
#endif
    }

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
        const QString dir = make_unusable_directory(base.path(), how);
        QVERIFY(!dir.isEmpty());
        const QStringList before = tree(base.path());

        const StorageStatus ensured = ensure_settings_file(fs, dir);
        const StorageStatus written = write_settings(fs, dir, SettingsValues{});
        const StorageStatus read = read_settings_lines(fs, dir).error;
        const StorageStatus appended = append_record(fs, dir, QStringLiteral("R"), save_time);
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

    void hostile_entry_is_refused_data() {
        QTest::addColumn<Hostile>("how");
        QTest::addColumn<Stored>("which");
        const std::pair<const char*, Hostile> kinds[] = {
            {"link to a file outside", Hostile::link_to_outside_file},
            {"link to a device", Hostile::link_to_device},
            {"dangling link", Hostile::dangling_link},
            {"FIFO", Hostile::fifo},
            {"directory", Hostile::directory}};
        for (const auto& [name, how] : kinds) {
            QTest::addRow("settings: %s", name) << how << Stored::settings;
            QTest::addRow("records: %s", name) << how << Stored::record;
        }
    }
    // A stored file's name taken by a link or a special file: every operation
    // names the file and fails; nothing is read, replaced or created anywhere.
    void hostile_entry_is_refused() {
#ifdef Q_OS_WIN
        QSKIP("makes links, FIFOs and device nodes the POSIX way");
#else
        QFETCH(Hostile, how);
        QFETCH(Stored, which);
        QTemporaryDir base;
        const QString dir = base.filePath(QStringLiteral("program"));
        const QString outside = base.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(dir) && QDir().mkpath(outside));
        QVERIFY(make_hostile(how, stored_path(dir, which), outside));
        const QStringList before = snapshot(base.path());

        for (const StorageStatus& status : every_operation(dir, which)) {
            QVERIFY(status);
            QCOMPARE(status->path, stored_path(dir, which));
            QVERIFY(!status->reason.isEmpty());
        }
        QCOMPARE(snapshot(base.path()), before);
#endif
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
        const QByteArray old = default_settings_content();
        QVERIFY(write_bytes(stored_path(dir.path(), which), old));
        FailingFileSystem failing(call);

        const StorageStatus status =
            which == Stored::settings
                ? write_settings(failing, dir.path(), SettingsValues{})
                : append_record(failing, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(status);
        QCOMPARE(status->path, stored_path(dir.path(), which));
        QVERIFY2(status->reason.startsWith(QStringLiteral("injected failure")),
                 qPrintable(status->reason));
        QCOMPARE(read_bytes(stored_path(dir.path(), which)), old);
        QStringList expected{QFileInfo(stored_path(dir.path(), which)).fileName(),
                             QStringLiteral("varnelo.lock")};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    // The rename has happened when the directory cannot be synced: the save
    // still counts as failed, since a power cut could bring back the old file.
    void failed_directory_sync_is_reported() {
        QTemporaryDir dir;
        FailingFileSystem failing(FailingCall::sync_directory);
        const StorageStatus status =
            append_record(failing, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(status);
        QCOMPARE(status->path, record_path(dir.path()));
        QVERIFY(status->reason.startsWith(QStringLiteral("injected failure")));
    }

    void replaced_file_keeps_owner_and_mode_data() {
        QTest::addColumn<Stored>("which");
        QTest::newRow("settings") << Stored::settings;
        QTest::newRow("records") << Stored::record;
    }
    void replaced_file_keeps_owner_and_mode() {
#ifdef Q_OS_WIN
        QSKIP("owners and modes are POSIX's");
#else
        QFETCH(Stored, which);
        if (geteuid() != 0)
            QSKIP("only root may give a file to another owner");
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(stored_path(dir.path(), which));
        QVERIFY(write_bytes(QFile::decodeName(path), default_settings_content()));
        QCOMPARE(chown(path.constData(), 1234, 5678), 0);
        QCOMPARE(chmod(path.constData(), 0444), 0);

        const StorageStatus status =
            which == Stored::settings
                ? write_settings(fs, dir.path(), SettingsValues{})
                : append_record(fs, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(!status);
        struct stat st {};
        QCOMPARE(lstat(path.constData(), &st), 0);
        QVERIFY(read_bytes(QFile::decodeName(path)) != default_settings_content());
        QCOMPARE(st.st_uid, uid_t(1234));
        QCOMPARE(st.st_gid, gid_t(5678));
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
#endif
    }

    // A settings line holds what an input box can (32,767 characters); a
    // report is stored whole, however long.
    void long_texts_are_bounded_in_settings_and_whole_in_records() {
        QTemporaryDir dir;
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
        QVERIFY(!append_record(fs, dir.path(), report, save_time));
        QVERIFY(!append_record(fs, dir.path(), QStringLiteral("next"), save_time));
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
