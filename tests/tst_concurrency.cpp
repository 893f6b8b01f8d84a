// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Two processes saving into one program directory at the same time, as two
// windows of the program on one shop-floor PC do.
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnelo;

namespace {

constexpr int saves_per_process = 500;

// Runs `save(i)` for i = 0 .. saves_per_process - 1 in a child process;
// the child's exit status is the number of saves that reported a failure.
// A save that finds the other process's lock is tried again, as the window
// does; neither side ever gives up, since this test counts records.
pid_t start_saver(const std::function<StorageStatus(int)>& save) {
    // The parent gets the child's pid back at once. The child runs the whole loop and leaves
    // through _exit, so it never returns into the test runner that it copied.
    const pid_t child = fork();
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < saves_per_process; ++i) {
            StorageStatus status = save(i);
            // A non-empty status is a problem report, and in_use marks the other process holding
            // the lock. The save is retried with the same i, so each process's numbers stay
            // without gaps, which the record test depends on.
            while (status && status->in_use) {
                QThread::msleep(1);
                status = save(i);
            }
            // Only a final, non-lock problem counts. A save that succeeded after retries adds
            // nothing.
            failed += status ? 1 : 0;
        }
        // An exit status holds eight bits, so the count is clamped: 300 failures report 255, which
        // is still non-zero. _exit skips the atexit handlers and static destructors of the forked
        // copy.
        _exit(qMin(failed, 255));
    }
    return child;
}

// Waits for both children; false unless both ended normally with no failure.
bool both_succeeded(const std::array<pid_t, 2>& children) {
    bool ok = true;
    for (pid_t child : children) {
        int status = 0;
        // ok is tested last so that waitpid still runs for the second child after the first has
        // failed; putting it first would short-circuit and leave that child unreaped.
        ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             ok;
    }
    return ok;
}

// Every field carries the same tag, such as "A-7", so a reader can tell that all lines of a file
// came from one save. The font size is left unset, and the reader skips that line.
SettingsValues values_of(char process, int i) {
    SettingsValues values;
    const QString tag = QStringLiteral("%1-%2").arg(QLatin1Char(process)).arg(i);
    for (QString& input : values.inputs)
        input = tag;
    values.mode = tag;
    values.decimal_places = tag;
    values.offset_caption = tag;
    return values;
}

} // namespace

class ConcurrencyTest : public QObject {
    Q_OBJECT
  private slots:
    void concurrent_record_saves_lose_nothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path();
        QElapsedTimer timer;
        timer.start();
        std::array<pid_t, 2> children{};
        for (int p = 0; p < 2; ++p) {
            const char process = "AB"[p];
            // The lambda captures by value, so each child works on its own copies of path and
            // process. Each record's text is, for example, "A 17".
            children[size_t(p)] = start_saver([=](int i) {
                return put_record_on_top(
                    fs, path, QStringLiteral("%1 %2").arg(QLatin1Char(process)).arg(i), save_time);
            });
        }
        // Both children are reaped before the file is read, so the checks below see every save.
        QVERIFY2(both_succeeded(children), "a save failed or a saver died");
        const qint64 elapsed_ms = timer.elapsed();

        const QString text = decode_cp932(read_bytes(record_path(path)));
        // Records are separated by an empty line, that is, two CRLFs in a row.
        const QStringList records = text.split(QStringLiteral("\r\n\r\n"));
        // With 500 saves each, that is 1000 records plus the header block, giving 1001.
        QCOMPARE(records.size(), 2 * saves_per_process + 1);
        // New records go on top, so the header stays the last block, ending in a single CRLF.
        QCOMPARE(records.last(), QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録\r\n"));
        QCOMPARE(text.count(QStringLiteral("Varnelo 計測ﾃﾞｰﾀｰ記録")), 1);
        // Newest first: reading down, each process's numbers count down by one.
        std::array<int, 2> next{saves_per_process - 1, saves_per_process - 1};
        const QRegularExpression record(QStringLiteral("^2026/12/12 9:05:07\r\n([AB]) (\\d+)$"));
        // The condition r + 1 < size stops before the header block.
        for (qsizetype r = 0; r + 1 < records.size(); ++r) {
            const auto match = record.match(records[r]);
            QVERIFY2(match.hasMatch(), qPrintable(records[r]));
            const size_t p = match.captured(1) == QStringLiteral("A") ? 0 : 1;
            QCOMPARE(match.captured(2).toInt(), next[p]);
            --next[p];
        }
        // Both counters reaching -1 means each of the 500 numbers per process was seen exactly
        // once, with none missing or repeated.
        QCOMPARE(next, (std::array<int, 2>{-1, -1}));
        qInfo("2 processes x %d record saves: %lld records found, each once, newest first per "
              "process, header once; %lld ms",
              saves_per_process, records.size() - 1, elapsed_ms);
    }

    // Readers meanwhile only ever see one whole file from one save.
    void concurrent_settings_saves_never_tear() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path();
        // A whole file exists before the savers start, so every read in the loop below has one to
        // find.
        QVERIFY(!write_settings(fs, path, values_of('A', 0)));
        std::array<pid_t, 2> children{};
        for (int p = 0; p < 2; ++p) {
            const char process = "AB"[p];
            children[size_t(p)] =
                start_saver([=](int i) { return write_settings(fs, path, values_of(process, i)); });
        }
        const QRegularExpression tag(QStringLiteral("^[AB]-\\d+$"));
        std::array<int, 2> status{};
        std::array<bool, 2> ended{};
        // WNOHANG reaps without blocking, and status[p] keeps the exit status. ended latches, so a
        // child already reaped is not waited for a second time.
        const auto running = [&] {
            for (size_t p = 0; p < 2; ++p)
                ended[p] = ended[p] || waitpid(children[p], &status[p], WNOHANG) == children[p];
            return !(ended[0] && ended[1]);
        };
        int reads = 0;
        for (;;) {
            // Whether the savers are still running is sampled before the read. After both have
            // ended, one more read of the final file is made, and then the loop stops.
            const bool still_running = running();
            const SettingsReadResult read = read_settings_lines(fs, path);
            QVERIFY(!read.error);
            QCOMPARE(read.lines.size(), 13);
            QVERIFY(tag.match(read.lines[0]).hasMatch());
            for (int line = 1; line <= settings_line::offset_caption; ++line) {
                if (line != settings_line::font_size)
                    QCOMPARE(read.lines[line], read.lines[0]);
            }
            ++reads;
            if (!still_running)
                break;
        }
        for (int st : status)
            QVERIFY2(WIFEXITED(st) && WEXITSTATUS(st) == 0, "a save failed or a saver died");
        const QStringList last = read_settings_lines(fs, path).lines;
        // The file ends with the last save of whichever process finished last, that process's i =
        // 499.
        QVERIFY(last[0] == QStringLiteral("A-%1").arg(saves_per_process - 1) ||
                last[0] == QStringLiteral("B-%1").arg(saves_per_process - 1));
        qInfo("2 processes x %d settings saves: %d reads meanwhile, each a whole file",
              saves_per_process, reads);
    }

    // The lock file grants reading only where it grants writing, as the
    // stored files do (or, before there is one, the folder): flock() through
    // a read-only descriptor would block every writer.
    void lock_file_is_open_only_to_writers_data() {
        QTest::addColumn<int>("folder_mode");
        QTest::addColumn<int>("umask_bits");
        QTest::addColumn<int>("record_mode");   // 0: no record file yet
        QTest::addColumn<int>("old_lock_mode"); // 0: no lock file yet
        QTest::addColumn<int>("lock_mode");
        // The new lock file's mode follows the folder or the record file, not the umask. For
        // example, a group folder 02770 gives 0660, records 0664 give 0660, and an old lock 0644
        // is narrowed to 0600.
        QTest::newRow("new folder, umask 022") << 0755 << 022 << 0 << 0 << 0600;
        QTest::newRow("new folder, group umask 002") << 0755 << 002 << 0 << 0 << 0600;
        QTest::newRow("new group folder, umask 022") << 02770 << 022 << 0 << 0 << 0660;
        QTest::newRow("records 0644") << 0775 << 022 << 0644 << 0 << 0600;
        QTest::newRow("group-shared records 0664") << 0755 << 022 << 0664 << 0 << 0660;
        QTest::newRow("an earlier version's lock 0644") << 0775 << 022 << 0644 << 0644 << 0600;
        QTest::newRow("a lock 0600, records made 0664 since")
            << 0775 << 022 << 0664 << 0600 << 0660;
    }
    void lock_file_is_open_only_to_writers() {
        QFETCH(int, folder_mode);
        QFETCH(int, umask_bits);
        QFETCH(int, record_mode);
        QFETCH(int, old_lock_mode);
        QFETCH(int, lock_mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 02770 includes the set-group-ID bit of a group-shared folder.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folder_mode)), 0);
        const QByteArray record = QFile::encodeName(record_path(dir.path()));
        const QByteArray lock = QFile::encodeName(dir.filePath(QStringLiteral("varnelo.lock")));
        if (record_mode) {
            // The record file is made first, so that the lock's mode can be taken from it.
            QVERIFY(write_bytes(record_path(dir.path()), "header\r\n"));
            QCOMPARE(::chmod(record.constData(), mode_t(record_mode)), 0);
        }
        if (old_lock_mode) {
            QVERIFY(write_bytes(QFile::decodeName(lock), ""));
            QCOMPARE(::chmod(lock.constData(), mode_t(old_lock_mode)), 0);
        }
        // The umask applies to the whole process, so it is set only around the save and restored
        // before any check can end the test.
        const mode_t previous = ::umask(mode_t(umask_bits));
        const StorageStatus saved =
            put_record_on_top(fs, dir.path(), QStringLiteral("R"), save_time);
        ::umask(previous);
        QVERIFY(!saved);
        struct stat st {};
        QCOMPARE(::stat(lock.constData(), &st), 0);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
        QCOMPARE(int(st.st_mode & 07777), lock_mode);
    }

    // A user who may read the folder but not write it cannot hold the lock,
    // so everyone else's saves go on.
    void reader_without_write_permission_cannot_hold_the_lock() {
        // Only root can switch to another user with setuid.
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The first save creates the lock file as root.
        QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("first"), save_time));
        // With 0755 others may read and enter the folder but not write in it.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QByteArray lock = QFile::encodeName(dir.filePath(QStringLiteral("varnelo.lock")));
        // The child reports through the pipe whether it got the lock, and the parent's read blocks
        // until it has tried.
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        const pid_t reader = fork();
        if (reader == 0) {
            ::close(channel[0]);
            char held = '0';
            // The group is changed first, because once the user is no longer root the process
            // cannot change its group.
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                // The lock file is opened read-only. If the file's mode refuses reading to others,
                // the open fails and held stays '0'.
                const int opened = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
                if (opened >= 0 && ::flock(opened, LOCK_EX | LOCK_NB) == 0)
                    held = '1';
            }
            (void)!::write(channel[1], &held, 1);
            ::sleep(10); // holds whatever it got until it is ended
            _exit(0);
        }
        ::close(channel[1]);
        char held = 0;
        QCOMPARE(::read(channel[0], &held, 1), ssize_t(1));
        ::close(channel[0]);
        const StorageStatus saved =
            put_record_on_top(fs, dir.path(), QStringLiteral("second"), save_time);
        ::kill(reader, SIGKILL);
        ::waitpid(reader, nullptr, 0);
        QCOMPARE(held, '0');
        QVERIFY2(!saved, saved ? qPrintable(saved->reason) : "");
    }
};

QTEST_GUILESS_MAIN(ConcurrencyTest)
#include "tst_concurrency.moc"
