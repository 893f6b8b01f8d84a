// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Faults that only POSIX systems can stage: saves killed in children made
// with fork(), links, FIFOs and device nodes where a stored file belongs, and
// files owned by another user.
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/save_times.h"
#include "tests/support/stored_files.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnelo;

namespace {

QByteArray large_record_file(int records) {
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        bytes += "2026/01/01 10:00:00\r\n\x93\xe0\x8c\x61\x8c\x76\x91\xaa\r\n";
        bytes += "x1:" + QByteArray::number(i) + "\t    y1:0.004\r\n\r\n";
    }
    // Ends on the header line, as a record file the program made does.
    return bytes + QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e") + "\r\n";
}

pid_t start_save(const QString& dir) {
    const pid_t child = fork();
    if (child == 0)
        _exit(put_record_on_top(fs, dir, QStringLiteral("R"), save_time) ? 1 : 0);
    return child;
}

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

// Every operation on the stored file; each must fail.
QList<StorageStatus> every_operation(const QString& dir, Stored which) {
    if (which == Stored::record)
        return {put_record_on_top(fs, dir, QStringLiteral("R"), save_time)};
    return {ensure_settings_file(fs, dir), read_settings_lines(fs, dir).error,
            write_settings(fs, dir, SettingsValues{})};
}

const QString not_a_regular_file_reason =
    QStringLiteral("通常のファイルではありません（リンク、フォルダー、デバイスなど）。"
                   "安全のため読み書きしません。");

enum class Hostile { link_to_outside_file, link_to_device, dangling_link, fifo, directory };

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

} // namespace

class PosixFaultTest : public QObject {
    Q_OBJECT
  private slots:
    // A save killed at any moment leaves the whole old file or the whole new
    // one, never a mixture or a cut-off file.
    void killed_save_leaves_old_or_new_file() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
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
        QFETCH(Hostile, how);
        QFETCH(Stored, which);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = base.filePath(QStringLiteral("program"));
        const QString outside = base.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(dir) && QDir().mkpath(outside));
        QVERIFY(make_hostile(how, stored_path(dir, which), outside));
        const QStringList before = snapshot(base.path());

        for (const StorageStatus& status : every_operation(dir, which)) {
            QVERIFY(status);
            QCOMPARE(status->path, stored_path(dir, which));
            // Says why, whatever the system's own error for the entry was.
            QCOMPARE(status->reason, not_a_regular_file_reason);
        }
        QCOMPARE(snapshot(base.path()), before);
    }

    void replaced_file_keeps_owner_and_mode_data() {
        QTest::addColumn<Stored>("which");
        QTest::newRow("settings") << Stored::settings;
        QTest::newRow("records") << Stored::record;
    }
    void replaced_file_keeps_owner_and_mode() {
        QFETCH(Stored, which);
        if (geteuid() != 0)
            QSKIP("only root may give a file to another owner");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray path = QFile::encodeName(stored_path(dir.path(), which));
        QVERIFY(write_bytes(QFile::decodeName(path), default_settings_content()));
        QCOMPARE(chown(path.constData(), 1234, 5678), 0);
        QCOMPARE(chmod(path.constData(), 0444), 0);

        const StorageStatus status =
            which == Stored::settings
                ? write_settings(fs, dir.path(), SettingsValues{})
                : put_record_on_top(fs, dir.path(), QStringLiteral("R"), save_time);
        QVERIFY(!status);
        struct stat st {};
        QCOMPARE(lstat(path.constData(), &st), 0);
        QVERIFY(read_bytes(QFile::decodeName(path)) != default_settings_content());
        QCOMPARE(st.st_uid, uid_t(1234));
        QCOMPARE(st.st_gid, gid_t(5678));
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
    }
};

QTEST_GUILESS_MAIN(PosixFaultTest)
#include "tst_faults_posix.moc"
