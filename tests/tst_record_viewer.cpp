// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/desktop_entry.h"
#include "desktop/record_viewer.h"
#include "platform/process_launcher.h"
#include "storage/record_file.h"
#include "storage/stored_files.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/process_running_posix.h"
#include "tests/support/save_times.h"
#include "tests/support/test_fakes.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace varnelo;

namespace {

// Every fake program writes its name and arguments, each ended by a NUL,
// to $VIEWER_LOG (whole, by rename, so that a half-written log is never
// read), and ends with $VIEWER_EXIT.
const QByteArray recording_program =
    "#!/bin/sh\n"
    "{ printf '%s\\0' \"${0##*/}\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done\n"
    "  printf 'stdin=%s\\0' \"$(/bin/readlink /proc/$$/fd/0)\"; } > \"$VIEWER_LOG.tmp\"\n"
    "/bin/mv \"$VIEWER_LOG.tmp\" \"$VIEWER_LOG\"\n"
    "exit ${VIEWER_EXIT:-0}\n";

// The desktop's answer to "which application opens text/plain".
const QByteArray fake_xdg_mime =
    "#!/bin/sh\n"
    "[ \"$*\" = 'query default text/plain' ] && [ -n \"$DEFAULT_TEXT_APP\" ] &&\n"
    "  printf '%s\\n' \"$DEFAULT_TEXT_APP\"\n"
    "exit 0\n";

// Opens the record file in `dir` and waits for the outcome, which comes from
// the event loop.
ViewerOutcome open_and_wait(ProcessLauncher& launcher, const QString& dir) {
    std::optional<ViewerOutcome> outcome;
    open_record_viewer(StoredFiles(fs, dir), launcher,
                       [&outcome](const ViewerOutcome& o) { outcome = o; });
    // qWaitFor turns the event loop for up to 10000 ms. If no outcome arrives in that time, this
    // returns a failed outcome whose reason says so, and the caller's comparison fails instead of
    // hanging.
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000))
        return {ViewerOutcome::Kind::failed,
                {StoredFile::records, dir, QStringLiteral("no outcome within 10 s")}};
    // The callback may arrive later from the event loop; the optional tells whether it has come.
    return *outcome;
}

// Starts `program` and waits for the launcher's answer: empty when it runs.
QString start_and_wait(ProcessLauncher& launcher, const QString& program) {
    std::optional<QString> answer;
    // The answer comes through the callback: an empty string when the program runs, the error text
    // otherwise.
    launcher.start_detached(program, {}, [&answer](const QString& error) { answer = error; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        return QStringLiteral("no answer within 10 s");
    return *answer;
}

QStringList split_log(const QByteArray& log) {
    // Every field in the log ends with a NUL, so the split leaves one empty string after the last
    // field.
    QStringList parts = QString::fromUtf8(log).split(QChar(0));
    parts.removeLast(); // after the last NUL
    return parts;
}

} // namespace

// Fake editors, a fake xdg-mime and xdg-open on a PATH of their own, and fake
// desktop entries in a data directory of their own: what each program is
// started with, byte for byte.
class RecordViewerTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once for the whole class. PATH is set to bin alone, so every program looked up by name
    // is a fake from here; that is why the scripts call /bin/mv, /bin/sleep and /bin/readlink by
    // absolute path.
    void initTestCase() {
        QVERIFY(root.isValid());
        QVERIFY(QDir().mkpath(bin()) && QDir().mkpath(applications()) &&
                QDir().mkpath(root.filePath(QStringLiteral("system"))));
        // Each editor and xdg-open is the same recording script; the log's first field is the name
        // it was started as.
        for (const char* name : {"gedit", "mousepad", "kate", "leafpad", "xdg-open"})
            QVERIFY(write_program(QString::fromLatin1(name), recording_program));
        QVERIFY(write_program(QStringLiteral("xdg-mime"), fake_xdg_mime));
        qputenv("PATH", bin().toUtf8());
        // Entries are written under data/applications. XDG_DATA_DIRS names an empty folder, so the
        // machine's own entries are not found.
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("system")).toUtf8());
        // Exported here, so every fake program started later inherits it.
        qputenv("VIEWER_LOG", log_path().toUtf8());

        // A record directory whose name a shell or a field-code expansion
        // would take apart.
        record_dir = root.filePath(QStringLiteral("rec dir; 'q' \"dq\" $(x) %U \\ end"));
        QVERIFY(QDir().mkpath(record_dir));
        // One saved record, so record_path(record_dir) is a regular file for the tests that open
        // it.
        QVERIFY(!put_record_on_top(fs, record_dir, QStringLiteral("R"), save_time));
    }

    // Runs before each test. The stale log is removed so that waiting for it waits on this test's
    // program; the exit status and default application are cleared.
    void init() {
        QFile::remove(log_path());
        qunsetenv("VIEWER_EXIT");
        qunsetenv("DEFAULT_TEXT_APP");
    }

    // Each row holds the id that the fake xdg-mime answers, the entry's file under applications/,
    // the entry's bytes, and the log fields expected before the record path.
    void opens_with_the_default_editor_in_code_page_932_data() {
        QTest::addColumn<QString>("default_app");
        QTest::addColumn<QString>("entry_file"); // under applications/
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("expected"); // before the path: program, options

        // The encoding option goes right after the program. %U is replaced by the record path,
        // which comes last.
        QTest::newRow("gedit takes CP932")
            << "org.gnome.gedit.desktop"
            << "org.gnome.gedit.desktop"
            << QByteArray("[Desktop Entry]\nName=Text Editor\nExec=gedit %U\n")
            << QStringList{"gedit", "--encoding=CP932"};
        QTest::newRow("mousepad takes SHIFT_JIS, options kept after it")
            << "org.xfce.mousepad.desktop"
            << "org.xfce.mousepad.desktop"
            << QByteArray("[Desktop Entry]\nExec=mousepad --new-window %F\n")
            << QStringList{"mousepad", "--encoding=SHIFT_JIS", "--new-window"};
        QTest::newRow("several defaults, separated by semicolons: the first")
            << "org.xfce.mousepad.desktop;org.gnome.gedit.desktop;"
            << "org.xfce.mousepad.desktop" << QByteArray("[Desktop Entry]\nExec=mousepad %F\n")
            << QStringList{"mousepad", "--encoding=SHIFT_JIS"};
        // The id kde4-kate.desktop is found at kde4/kate.desktop. BIN becomes the absolute bin
        // path, and the log still shows kate because the script logs its base name. Kate's option
        // is two arguments.
        QTest::newRow("kate by quoted absolute path, id naming a subdirectory")
            << "kde4-kate.desktop"
            << "kde4/kate.desktop" << QByteArray("[Desktop Entry]\nExec=\"BIN/kate\" -b %u\n")
            << QStringList{"kate", "--encoding", "Shift_JIS", "-b"};
        QTest::newRow("editor without an encoding option: as its entry says")
            << "leafpad.desktop"
            << "leafpad.desktop" << QByteArray("[Desktop Entry]\nExec=leafpad --tab %f\n")
            << QStringList{"leafpad", "--tab"};
        // Terminal=true makes xdg-open open the file, although Exec names gedit.
        QTest::newRow("editor in a terminal: xdg-open, which opens one")
            << "vim.desktop"
            << "vim.desktop" << QByteArray("[Desktop Entry]\nExec=gedit %F\nTerminal=true\n")
            << QStringList{"xdg-open"};
        // An empty DEFAULT_TEXT_APP makes the fake xdg-mime print nothing.
        QTest::newRow("no handler at all: xdg-open")
            << ""
            << "unused.desktop" << QByteArray() << QStringList{"xdg-open"};
        // The answered id has no entry; other.desktop exists but is never asked for.
        QTest::newRow("default entry not installed: xdg-open")
            << "gone.desktop"
            << "other.desktop" << QByteArray("[Desktop Entry]\nExec=gedit\n")
            << QStringList{"xdg-open"};
        // Only the [Desktop Entry] group counts; an Exec under [Desktop Action new] is not used.
        QTest::newRow("Exec only in another group: xdg-open")
            << "odd.desktop"
            << "odd.desktop"
            << QByteArray("[Desktop Entry]\nName=Odd\n[Desktop Action new]\nExec=gedit %U\n")
            << QStringList{"xdg-open"};
    }
    void opens_with_the_default_editor_in_code_page_932() {
        QFETCH(QString, default_app);
        QFETCH(QString, entry_file);
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, expected);
        const QString entry_path = applications() + u'/' + entry_file;
        QVERIFY(QDir().mkpath(QFileInfo(entry_path).path()));
        // QByteArray::replace changes entry in place before it is written.
        QVERIFY(write_bytes(entry_path, entry.replace("BIN", bin().toUtf8())));
        qputenv("DEFAULT_TEXT_APP", default_app.toUtf8());

        SystemProcessLauncher launcher;
        // The outcome comes when the program has started, which may be before it writes its log;
        // hence the QTRY that follows.
        QCOMPARE(open_and_wait(launcher, record_dir).kind, ViewerOutcome::Kind::started);
        QTRY_VERIFY(QFile::exists(log_path()));
        // Every started program gets the record path as its last argument and /dev/null as stdin.
        expected << record_path(record_dir) << QStringLiteral("stdin=/dev/null");
        QCOMPARE(split_log(read_bytes(log_path())), expected);
        QFile::remove(entry_path);
    }

    // An editor that started is the operator's: its end, however it comes
    // (xdg-open's status 4 after an editor that failed, a crash), is no
    // outcome. The outcome came once, at its start.
    void editor_ending_badly_is_no_outcome_data() {
        // With DEFAULT_TEXT_APP cleared by init, the fake xdg-mime names nothing and the recording
        // xdg-open runs. It ends with these statuses through VIEWER_EXIT.
        QTest::addColumn<QByteArray>("exit_status");
        QTest::newRow("xdg-open: no application") << QByteArray("3");
        QTest::newRow("xdg-open: the application failed") << QByteArray("4");
    }
    void editor_ending_badly_is_no_outcome() {
        QFETCH(QByteArray, exit_status);
        qputenv("VIEWER_EXIT", exit_status);
        SystemProcessLauncher launcher;
        std::vector<ViewerOutcome::Kind> outcomes;
        open_record_viewer(StoredFiles(fs, record_dir), launcher,
                           [&outcomes](const ViewerOutcome& o) { outcomes.push_back(o.kind); });
        QTRY_VERIFY(QFile::exists(log_path()));
        // Every process it started has ended and been reaped.
        QTRY_VERIFY(launcher.findChildren<QProcess*>().isEmpty());
        // Exactly one outcome, started, even though the program then exited with a failing status.
        QCOMPARE(outcomes, std::vector<ViewerOutcome::Kind>{ViewerOutcome::Kind::started});
    }

    // A desktop whose look-up hangs in a program the script started: the
    // whole process group goes at the time limit, not only the script.
    void hung_lookup_is_ended_with_what_it_started() {
        const QString pid_file = root.filePath(QStringLiteral("hung-pid"));
        const QByteArray pid_path = pid_file.toUtf8();
        // This xdg-mime starts a 60 s sleep in the background, writes its pid by temp file and
        // rename, and waits for it.
        QVERIFY(
            write_program(QStringLiteral("xdg-mime"), "#!/bin/sh\n/bin/sleep 60 &\necho $! > '" +
                                                          pid_path + ".tmp'\n/bin/mv '" + pid_path +
                                                          ".tmp' '" + pid_path + "'\nwait\n"));
        SystemProcessLauncher launcher;
        // The outer optional tells whether the callback came; the inner one holds the output,
        // empty when there was no answer.
        std::optional<std::optional<QByteArray>> answer;
        launcher.read_output(QStringLiteral("xdg-mime"), {}, std::chrono::milliseconds(500),
                             [&answer](const std::optional<QByteArray>& a) { answer = a; });
        QTRY_VERIFY(QFile::exists(pid_file));
        // The pid of the background sleep, which the script itself does not stop.
        const pid_t sleeper = read_bytes(pid_file).trimmed().toInt();
        QVERIFY(sleeper > 0);
        QTRY_VERIFY(answer.has_value());
        // No answer within the 500 ms limit gives nullopt.
        QCOMPARE(*answer, std::nullopt);
        // The sleep must be gone too, which shows the whole group was ended and not only the
        // script.
        QTRY_VERIFY2(!running(sleeper), "the look-up's child outlived the time limit");
        // Puts the ordinary fake back for the later tests.
        QVERIFY(write_program(QStringLiteral("xdg-mime"), fake_xdg_mime));
    }

    // A desktop slow to say which editor opens text: the event loop keeps
    // turning while it is asked, and a desktop that does not answer within
    // 3 s gets xdg-open.
    void slow_desktop_never_stops_the_event_loop_data() {
        QTest::addColumn<QByteArray>("delay");
        QTest::addColumn<QString>("opener");
        QTest::newRow("answers after 2 s") << QByteArray("2") << "gedit";
        QTest::newRow("no answer within 3 s") << QByteArray("10") << "xdg-open";
    }
    void slow_desktop_never_stops_the_event_loop() {
        QFETCH(QByteArray, delay);
        QFETCH(QString, opener);
        const QString entry_path = applications() + QStringLiteral("/slow-gedit.desktop");
        QVERIFY(write_bytes(entry_path, "[Desktop Entry]\nExec=gedit %U\n"));
        // The script sleeps for the row's delay and then names slow-gedit.desktop. After 2 s the
        // answer falls inside the 3 s limit and gedit is used; after 10 s it does not, and
        // xdg-open is used.
        QVERIFY(write_program(QStringLiteral("xdg-mime"),
                              "#!/bin/sh\n/bin/sleep " + delay + "\necho slow-gedit.desktop\n"));
        qint64 gap_ms = 0;
        // The measurement is repeated up to EventLoopWatch::attempts times. The test passes on the
        // first attempt whose gap from watch.stop() is under allowed_gap_ms.
        for (int attempt = 1; attempt <= EventLoopWatch::attempts; ++attempt) {
            QFile::remove(log_path());
            SystemProcessLauncher launcher;
            EventLoopWatch watch;
            watch.start();
            const ViewerOutcome outcome = open_and_wait(launcher, record_dir);
            gap_ms = watch.stop();
            QCOMPARE(outcome.kind, ViewerOutcome::Kind::started);
            QTRY_VERIFY(QFile::exists(log_path()));
            // The first log field is the name of the program that was started.
            QCOMPARE(split_log(read_bytes(log_path())).first(), opener);
            if (gap_ms < EventLoopWatch::allowed_gap_ms)
                break;
            qInfo("event loop stood still for %lld ms: measured again", gap_ms);
        }
        // Restored before the final verdict, so a stalled loop still leaves the ordinary fake in
        // place for the later tests.
        QVERIFY(write_program(QStringLiteral("xdg-mime"), fake_xdg_mime));
        QFile::remove(entry_path);
        QVERIFY2(gap_ms < EventLoopWatch::allowed_gap_ms,
                 qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(gap_ms)));
    }

    void missing_program_is_reported_at_once() {
        SystemProcessLauncher launcher;
        // No such program is on PATH, so the answer is the error text naming it, delivered through
        // the callback.
        QCOMPARE(start_and_wait(launcher, QStringLiteral("no-such-editor")),
                 QStringLiteral("「no-such-editor」を起動できません。"
                                "見つからないか、実行できないプログラムです。"));
    }

    // The editor the operator left open stays open when Varnelo ends, and a
    // hang-up of Varnelo's terminal does not reach it.
    void started_editor_outlives_the_launcher() {
        const QString pid_file = root.filePath(QStringLiteral("pid"));
        // The script writes its own pid and then execs sleep, so the pid read back is the sleep's.
        QVERIFY(write_program(QStringLiteral("slow-editor"),
                              "#!/bin/sh\necho $$ > \"" + pid_file.toUtf8() + ".tmp\"\n/bin/mv \"" +
                                  pid_file.toUtf8() + ".tmp\" \"" + pid_file.toUtf8() +
                                  "\"\nexec /bin/sleep 30\n"));
        auto launcher = std::make_unique<SystemProcessLauncher>();
        QCOMPARE(start_and_wait(*launcher, QStringLiteral("slow-editor")), QString());
        QTRY_VERIFY(QFile::exists(pid_file));
        const pid_t pid = read_bytes(pid_file).trimmed().toInt();
        QVERIFY(pid > 0);
        // Destroying the launcher must not end the program it started.
        launcher.reset();
        // Signal 0 only checks that the process exists. Both checks are taken before SIGKILL,
        // which cleans up before the verdicts so no sleep is left behind if they fail.
        const bool alive = ::kill(pid, 0) == 0;
        const pid_t session = ::getsid(pid);
        ::kill(pid, SIGKILL);
        QVERIFY2(alive, "the editor was ended with the launcher");
        // A different session from the test's own, so a hang-up sent to the test's session does
        // not reach the editor.
        QVERIFY(session != ::getsid(0));
    }

    // Without a record file there is nothing to open; the window says so.
    void nothing_saved_yet_starts_nothing() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // Its starts list records start requests; here it must stay empty.
        RecordingLauncher launcher;
        QCOMPARE(open_and_wait(launcher, empty.path()).kind,
                 ViewerOutcome::Kind::nothing_saved_yet);
        QVERIFY(launcher.starts.isEmpty());
    }

    // Something in the record file's place that is not a file of its own is
    // never handed to the editor (a FIFO would hang it), and the window is
    // told why, not that nothing was saved.
    void entry_that_is_not_a_file_is_refused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a saved record file") << "link";
        QTest::newRow("folder") << "folder";
    }
    void entry_that_is_not_a_file_is_refused() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // encodeName gives the bytes that mkfifo and symlink need.
        const QByteArray path = QFile::encodeName(record_path(dir.path()));
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (kind == u"link")
            QCOMPARE(
                ::symlink(QFile::encodeName(record_path(record_dir)).constData(), path.constData()),
                0);
        else
            QVERIFY(QDir().mkdir(record_path(dir.path())));
        RecordingLauncher launcher;
        const ViewerOutcome outcome = open_and_wait(launcher, dir.path());
        // Refused rather than nothing_saved_yet. The link counts as refused even though its target
        // is a regular record file.
        QCOMPARE(outcome.kind, ViewerOutcome::Kind::refused);
        QCOMPARE(outcome.error.path, record_path(dir.path()));
        QCOMPARE(outcome.error.reason,
                 QStringLiteral("通常のファイルではありません（リンク、フォルダー、デバイスなど）。"
                                "安全のため読み書きしません。"));
        QVERIFY(launcher.starts.isEmpty());
        // Nothing is recorded in runs either.
        QVERIFY(launcher.runs.isEmpty());
    }

    // The program's folder gone (a network share dropped, a stick pulled):
    // the window is told why, and no editor is started on nothing.
    void gone_folder_is_refused() {
        QString gone;
        {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // The folder is deleted when dir leaves the block, leaving a path that no longer
            // exists.
            gone = dir.path();
        }
        RecordingLauncher launcher;
        const ViewerOutcome outcome = open_and_wait(launcher, gone);
        QCOMPARE(outcome.kind, ViewerOutcome::Kind::refused);
        QCOMPARE(outcome.error.path, record_path(gone));
        // The reason is only required to be non-empty.
        QVERIFY(!outcome.error.reason.isEmpty());
        QVERIFY(launcher.starts.isEmpty());
        QVERIFY(launcher.runs.isEmpty());
    }

    void start_failure_names_the_record_file() {
        RecordingLauncher launcher;
        // With failure_reason set, the start fails with this text; the outcome carries it
        // unchanged and names the record file.
        launcher.failure_reason = QStringLiteral("起動できません");
        const ViewerOutcome outcome = open_and_wait(launcher, record_dir);
        QCOMPARE(outcome.kind, ViewerOutcome::Kind::failed);
        QCOMPARE(outcome.error.path, record_path(record_dir));
        QCOMPARE(outcome.error.reason, QStringLiteral("起動できません"));
        // A single start: xdg-open with the record path.
        QCOMPARE(launcher.starts,
                 (QList<QStringList>{{QStringLiteral("xdg-open"), record_path(record_dir)}}));
    }

    // P in a row stands for the path, and the test replaces it.
    void exec_line_is_split_without_a_shell_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("expected"); // P stands for the path
        QTest::newRow("field code replaced") << "ed %f" << QStringList{"ed", "P"};
        QTest::newRow("no field code: path appended") << "ed -x" << QStringList{"ed", "-x", "P"};
        QTest::newRow("quoted program with space and escapes")
            << "\"/opt/my ed/ed\" \"a \\\"b\\\" \\$c \\\\d\" %U"
            << QStringList{"/opt/my ed/ed", "a \"b\" $c \\d", "P"};
        QTest::newRow("percent sign and dropped codes")
            << "ed --ratio=50%% %i %c %k %F" << QStringList{"ed", "--ratio=50%", "P"};
        QTest::newRow("code inside an argument") << "ed --file=%f" << QStringList{"ed", "--file=P"};
        QTest::newRow("tabs and repeated spaces")
            << "ed \t  -a   %u" << QStringList{"ed", "-a", "P"};
    }
    void exec_line_is_split_without_a_shell() {
        QFETCH(QString, exec);
        QFETCH(QStringList, expected);
        // The path is full of shell and field-code characters, including %f, and must come through
        // literally, not expanded again.
        const QString path = QStringLiteral("/r d/'x' \"y\" ;$(z) %f");
        expected.replaceInStrings(QStringLiteral("P"), path);
        QCOMPARE(exec_arguments(exec, path), std::optional<QStringList>(expected));
    }

    void malformed_exec_line_is_refused_data() {
        QTest::addColumn<QString>("exec");
        QTest::newRow("empty") << "";
        QTest::newRow("only field codes") << "%i %c";
        QTest::newRow("unterminated quote") << "\"ed %f";
        // A quoted but empty program name.
        QTest::newRow("empty program") << "\"\" %f";
    }
    void malformed_exec_line_is_refused() {
        QFETCH(QString, exec);
        QCOMPARE(exec_arguments(exec, QStringLiteral("/r")), std::nullopt);
    }

    void entry_escapes_are_read_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("space escape") << QByteArray("Exec=my\\sed %f") << "my ed %f";
        QTest::newRow("backslash escape kept for the quoting")
            << QByteArray("Exec=\"a\\\\\\\\b\" %f") << "\"a\\\\b\" %f";
        // Spaces around the equals sign are dropped.
        QTest::newRow("spaces around the equals sign") << QByteArray("Exec = ed") << "ed";
    }
    void entry_escapes_are_read() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        QVERIFY(write_bytes(applications() + QStringLiteral("/escapes.desktop"),
                            "[Desktop Entry]\n" + line + "\nExecutable=no\n"));
        QCOMPARE(desktop_entry_value(QStringLiteral("escapes.desktop"), u"Exec"),
                 std::optional<QString>(expected));
    }

  private:
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString applications() const { return root.filePath(QStringLiteral("data/applications")); }
    QString log_path() const { return root.filePath(QStringLiteral("argv.log")); }
    // Writes the script into bin and leaves it readable and executable by the owner only.
    bool write_program(const QString& name, const QByteArray& script) {
        const QString path = bin() + u'/' + name;
        return write_bytes(path, script) &&
               QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }

    // One folder for the whole class, kept as long as the test object lives.
    QTemporaryDir root;
    // Set in initTestCase.
    QString record_dir;
};

QTEST_GUILESS_MAIN(RecordViewerTest)
#include "tst_record_viewer.moc"
