// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window as main() builds it, under saves that take time: another
// process holds the folder's lock, or the record file is large, while the
// operator closes the window, types or presses the button again.

#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/save_lock.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/window_fixture.h"
#include "ui/saving/save_progress_panel.h"
#include "ui/saving/save_runner.h"
#include "ui/window/program_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace varnelo;

namespace {

SettingsFile circle_settings() {
    return SettingsFile().description(QStringLiteral("d")).note(QStringLiteral("n"));
}

const QString saved_title = QStringLiteral("計測ﾃﾞｰﾀｰ保存");
const QString error_title = QStringLiteral("ファイルエラーです");

// A disk that takes `delay` for every piece written, as a slow or busy one
// does, so that a save of a few MiB lasts seconds.
class SlowDisk final : public NativeFileSystem {
  public:
    explicit SlowDisk(std::chrono::milliseconds delay) : delay_(delay) {}
    SystemStatus write(NativeHandle file, const char* data, qint64 size) override {
        if (size > 4096)
            QThread::msleep(delay_.count());
        return NativeFileSystem::write(file, data, size);
    }

  private:
    std::chrono::milliseconds delay_;
};

// `mib` MiB of earlier records, then the header, as the program writes them.
[[nodiscard]] bool write_old_records(const QString& path, qint64 mib) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray record = "2025/01/10 8:00:00\r\nold record\r\n\r\n";
    QByteArray block;
    while (block.size() < (1 << 20) - record.size())
        block += record;
    block.append((1 << 20) - block.size(), 'x');
    for (qint64 i = 0; i < mib; ++i) {
        if (file.write(block) != block.size())
            return false;
    }
    return file.write("Varnelo header\r\n") > 0;
}

qsizetype time_stamp_lines(const QByteArray& bytes) {
    static const QRegularExpression stamp(QStringLiteral("(^|\\r\\n)\\d{4}/\\d{2}/\\d{2} "));
    return QString::fromLatin1(bytes).count(stamp);
}

} // namespace

class ProgramWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Another process holds the lock: a close asked for under the save (the
    // title bar, Alt+F4) waits until the save is written or refused and the
    // operator told, and then goes ahead.
    void close_waits_for_the_save_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("held_ms"); // 0: past the wait
        QTest::addColumn<QString>("told");
        QTest::newRow("record: written once the lock is free") << "Command5" << 300 << saved_title;
        QTest::newRow("record: refused after the wait") << "Command5" << 0 << error_title;
        QTest::newRow("exit: settings refused after the wait") << "Command2" << 0 << error_title;
    }
    void close_waits_for_the_save() {
        QFETCH(QString, button);
        QFETCH(int, held_ms);
        QFETCH(QString, told);
        WindowFixture f(circle_settings(), std::chrono::milliseconds(600));
        QVERIFY(f.load_and_show());
        const QByteArray settings_before = read_bytes(settings_path(f.dir.path()));
        f.messages.shown.clear();
        auto other = std::make_unique<LockedDirectory>(f.files);
        QVERIFY(!other->open(f.dir.path(), StoredFile::records));
        if (held_ms > 0)
            QTimer::singleShot(held_ms, f.form, [&other] { other.reset(); });

        QTest::mouseClick(f.form->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(f.program->saves().busy());
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());

        QTRY_COMPARE_WITH_TIMEOUT(f.messages.shown.size(), size_t(1), 10000);
        QCOMPARE(f.messages.shown[0].message.title, told);
        QVERIFY2(f.messages.shown[0].window_visible, "told after the window had gone");
        QTRY_VERIFY(!f.window->isVisible());
        other.reset();
        QCOMPARE(QFileInfo::exists(record_path(f.dir.path())), told == saved_title);
        QCOMPARE(read_bytes(settings_path(f.dir.path())), settings_before);
    }

    // With no save running, a close is a close, at once.
    void close_without_a_save_is_at_once() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        QVERIFY(f.window->close());
        QVERIFY(!f.window->isVisible());
    }

    // 終了 while another process holds the lock, the lock freed in time:
    // the settings are written and the program ends, once.
    void exit_waits_for_the_lock_then_ends() {
        WindowFixture f(circle_settings(), std::chrono::milliseconds(2000));
        QVERIFY(f.load_and_show());
        f.ui.Text1[0]->setText(QStringLiteral("7"));
        auto other = std::make_unique<LockedDirectory>(f.files);
        QVERIFY(!other->open(f.dir.path(), StoredFile::records));
        QTimer::singleShot(300, f.form, [&other] { other.reset(); });
        QSignalSpy exit(f.program.get(), &ProgramWindow::exit_requested);
        QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
        QTest::mouseClick(f.ui.Command2, Qt::LeftButton);
        QCOMPARE(exit.count(), 0);
        QVERIFY(f.saved());
        QCOMPARE(exit.count(), 1);
        QVERIFY(f.messages.shown.empty());
        QCOMPARE(read_settings_lines(f.files, f.dir.path()).lines.value(0), QStringLiteral("7"));
    }

    // Another computer sharing the folder saves: the window says whose save
    // it waits for, and saves once that one is done.
    void a_save_of_another_computer_is_waited_for_by_name() {
        WindowFixture f(circle_settings(), std::chrono::milliseconds(5000));
        QVERIFY(f.load_and_show());
        f.messages.shown.clear();
        const QString lock = QDir(f.dir.path()).filePath(SaveLock::file_name);
        QVERIFY(write_bytes(
            lock, save_lock_content(QStringLiteral("pc-a"), 4242, QDateTime::currentDateTime())));
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->findChild<SaveProgressPanel*>(), 3000);
        auto* panel = f.window->findChild<SaveProgressPanel*>();
        const auto* label = panel->findChild<QLabel*>();
        QTRY_COMPARE(label->text(), QStringLiteral("ほかのコンピューター (pc-a) が保存中です。"
                                                   "終わるのを待っています…"));
        QVERIFY(f.messages.shown.empty());
        QVERIFY(QFile::remove(lock));
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].message.title, saved_title);
        QCOMPARE(time_stamp_lines(read_bytes(record_path(f.dir.path()))), 1);
    }

    // A lock another computer left long ago is taken over, and the operator
    // is told so after the save's own message.
    void a_left_over_lock_is_taken_over_and_told() {
        WindowFixture f(circle_settings());
        QVERIFY(f.load_and_show());
        f.messages.shown.clear();
        const QString lock = QDir(f.dir.path()).filePath(SaveLock::file_name);
        QVERIFY(write_bytes(
            lock, save_lock_content(QStringLiteral("pc-a"), 4242, QDateTime::currentDateTime())));
        QFile old(lock);
        QVERIFY(old.open(QIODevice::ReadWrite) &&
                old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
        old.close();
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.saved());
        QCOMPARE(f.messages.shown.size(), size_t(2));
        QCOMPARE(f.messages.shown[0].message.title, saved_title);
        QVERIFY2(f.messages.shown[1].message.prompt.contains(QStringLiteral("(pc-a)")),
                 qPrintable(f.messages.shown[1].message.prompt));
        QVERIFY(!QFileInfo::exists(lock));
        QCOMPARE(time_stamp_lines(read_bytes(record_path(f.dir.path()))), 1);
    }

    // The end of a session (or of the event loop) waits for the save in
    // hand and for the operator to be told.
    void finishing_waits_for_the_save_and_its_message() {
        WindowFixture f(circle_settings(), std::chrono::milliseconds(2000));
        QVERIFY(f.load_and_show());
        f.messages.shown.clear();
        auto other = std::make_unique<LockedDirectory>(f.files);
        QVERIFY(!other->open(f.dir.path(), StoredFile::records));
        QTimer::singleShot(300, f.form, [&other] { other.reset(); });
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        f.program->finish_saves();
        QVERIFY(!f.program->saves().busy());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].message.title, saved_title);
        QCOMPARE(time_stamp_lines(read_bytes(record_path(f.dir.path()))), 1);
    }

    // A save that takes seconds: the window paints on, shows the wait cursor
    // and then the bytes copied, takes no input meanwhile, saves one record
    // and tells it once. VARNELO_LARGE_SAVE_MIB=1024 measures a 1 GiB save on
    // the real disk instead of a small one on a slow disk.
    void long_save_answers_and_shows_its_progress() {
        const qint64 large = qEnvironmentVariableIntValue("VARNELO_LARGE_SAVE_MIB");
        const qint64 mib = large > 0 ? large : 24;
        SlowDisk disk(std::chrono::milliseconds(large > 0 ? 0 : 2500 / mib));
        qint64 gap_ms = 0;
        for (int attempt = 1; attempt <= EventLoopWatch::attempts; ++attempt) {
            long_save(disk, mib, gap_ms);
            if (QTest::currentTestFailed() || gap_ms < EventLoopWatch::allowed_gap_ms)
                break;
            qInfo("event loop stood still for %lld ms: measured again", gap_ms);
        }
        qInfo("%lld MiB: longest event-loop pause %lld ms", mib, gap_ms);
        QVERIFY2(gap_ms < EventLoopWatch::allowed_gap_ms,
                 qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(gap_ms)));
    }

    void copied_bytes_are_told_in_whole_units_data() {
        QTest::addColumn<qint64>("copied");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("a GiB file half copied")
            << (qint64(512) << 20) << (qint64(1) << 30) << "512 / 1024 MiB";
        QTest::newRow("a part MiB rounds down")
            << (qint64(3) << 20) - 1 << (qint64(10) << 20) << "2 / 10 MiB";
        QTest::newRow("below a MiB in KiB")
            << qint64(200 << 10) << qint64(900 << 10) << "200 / 900 KiB";
    }
    void copied_bytes_are_told_in_whole_units() {
        QFETCH(qint64, copied);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(copied_bytes_text(copied, total), text);
    }

  private:
    void long_save(NativeFileSystem& disk, qint64 mib, qint64& gap_ms) {
        WindowFixture f(circle_settings());
        f.stored = StoredFiles(disk, f.dir.path());
        QVERIFY(write_old_records(record_path(f.dir.path()), mib));
        const QByteArray old_tail = read_bytes(record_path(f.dir.path())).right(1 << 20);
        const qint64 old_size = QFileInfo(record_path(f.dir.path())).size();
        QVERIFY(f.load_and_show());
        f.messages.shown.clear();
        const QString x1 = f.ui.Text1[0]->text();
        EventLoopWatch watch;
        watch.start();

        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QVERIFY(f.program->saves().busy());
        // Pressed again, typed into, closed: none of it acts, now or later.
        QTest::mouseClick(f.ui.Command5, Qt::LeftButton);
        QTest::keyClick(f.ui.Command5, Qt::Key_Space);
        QTest::keyClicks(f.ui.Text1[0], QStringLiteral("9"));
        QCOMPARE(f.ui.Text1[0]->text(), x1);
        QTRY_VERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->findChild<SaveProgressPanel*>(), 5000);
        auto* bar = f.window->findChild<SaveProgressPanel*>()->findChild<QProgressBar*>();
        QVERIFY(bar->isVisible());
        QTRY_VERIFY(bar->value() > 0);
        QVERIFY2(bar->text().endsWith(QStringLiteral(" / %1 MiB").arg(mib)),
                 qPrintable(bar->text()));
        QVERIFY(f.saved(std::chrono::minutes(5)));
        gap_ms = watch.stop();

        QVERIFY(!f.window->findChild<SaveProgressPanel*>());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.ui.Text1[0]->text(), x1);
        QTest::qWait(100);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].message.title, saved_title);
        QFile saved(record_path(f.dir.path()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray head = saved.read(4096);
        QCOMPARE(time_stamp_lines(head.left(head.indexOf("2025/01/10"))), 1);
        const qint64 new_size = saved.size();
        QVERIFY(new_size > old_size && new_size < old_size + 1024);
        QVERIFY(saved.seek(new_size - old_tail.size()));
        QCOMPARE(saved.readAll(), old_tail);
    }
};

QTEST_MAIN(ProgramWindowTest)
#include "tst_program_window.moc"
