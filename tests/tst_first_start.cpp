// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window of an installed copy, whose files live in the per-user folder
// while an earlier version left its files in the program's folder: what the
// start could not carry over is never hidden behind a new file.

#include "storage/atomic_file.h"
#include "storage/program_directory.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "tests/support/form_controls.h"
#include "tests/support/handle_counting_file_system.h"
#include "tests/support/message_icon_metatype.h"
#include "tests/support/test_fakes.h"
#include "tests/support/test_files.h"
#include "tests/support/window_fixture.h"
#include "ui/saving/save_runner.h"
#include "ui/saving/storage_messages.h"
#include "ui/window/main_window.h"
#include "ui/window/program_window.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace varnelo;

namespace {

// Every file of one folder refuses to be opened for reading, as an old file
// with other permissions or on a share that is not ready does.
class UnreadableFolder final : public HandleCountingFileSystem {
  public:
    explicit UnreadableFolder(QString dir) : dir_(std::move(dir)) {}
    SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                  NativeHandle& file) override {
        if (unreadable && QDir(dir.path) == QDir(dir_))
            return SystemError{EACCES, QStringLiteral("アクセスが拒否されました。")};
        return HandleCountingFileSystem::open_for_reading(dir, name, file);
    }
    bool unreadable = true;

  private:
    QString dir_;
};

// A program folder that takes no new files, as an installed copy's.
class ProgramFolderClosed final : public NativeFileSystem {
  public:
    explicit ProgramFolderClosed(QString dir) : dir_(std::move(dir)) {}
    bool can_create_files_in(const QString& path) override {
        return QDir(path) != QDir(dir_) && NativeFileSystem::can_create_files_in(path);
    }

  private:
    QString dir_;
};

const QByteArray earlier_records = "2025/01/10 8:00:00\r\nearlier\r\n\r\n";

// The program's folder with an earlier version's files, an empty per-user
// folder, and the window over the per-user folder.
struct EarlierFiles {
    explicit EarlierFiles(bool readable) : files(program.path()) {
        files.unreadable = !readable;
        ready = program.isValid() && user.isValid() &&
                write_bytes(settings_path(program.path()), default_settings_content()) &&
                write_bytes(record_path(program.path()), earlier_records);
        window = std::make_unique<ProgramWindow>(FormServices{stored, messages, launcher});
        form = &window->form();
    }
    // Starts the window and waits until it is on the screen, its start done.
    [[nodiscard]] bool start() {
        window->start();
        return QTest::qWaitFor([this] { return window->top_level().isVisible(); }, 10000) &&
               QTest::qWaitForWindowExposed(&window->top_level()) && saved();
    }
    [[nodiscard]] bool saved() {
        return QTest::qWaitFor([this] { return !window->saves().busy(); }, 30000);
    }
    QTemporaryDir program;
    QTemporaryDir user;
    UnreadableFolder files;
    StoredFiles stored{files, user.path(), /*per_user=*/true, program.path()};
    RecordingPresenter messages;
    RecordingLauncher launcher;
    std::unique_ptr<ProgramWindow> window;
    Form1* form = nullptr;
    bool ready = false;
};

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT
  private slots:
    // A default settings file made at start would end the copy for good;
    // the next start must still find the earlier file to copy.
    void start_makes_no_file_in_place_of_one_still_to_copy() {
        EarlierFiles f(/*readable=*/false);
        QVERIFY(f.ready);
        QVERIFY(f.start());
        QVERIFY(!QFileInfo::exists(settings_path(f.user.path())));
        QVERIFY(carry_over_pending(f.files, f.program.path(), f.user.path(), StoredFile::settings));

        f.files.unreadable = false;
        bool copied = false;
        QVERIFY(!carry_over_stored_file(f.files, f.program.path(), f.user.path(),
                                        StoredFile::settings, copied));
        QVERIFY(copied);
        QCOMPARE(read_bytes(settings_path(f.user.path())), default_settings_content());
    }

    void record_save_puts_the_record_over_the_earlier_ones_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("earlier records readable: carried over first") << true;
        QTest::newRow("earlier records unreadable: saved anyway, and told") << false;
    }
    void record_save_puts_the_record_over_the_earlier_ones() {
        QFETCH(bool, readable);
        EarlierFiles f(readable);
        QVERIFY(f.ready);
        QVERIFY(f.start());
        f.messages.shown.clear();
        FormControls(*f.form).Text2->setPlainText(QStringLiteral("new record"));

        QTest::mouseClick(FormControls(*f.form).Command5, Qt::LeftButton);
        QVERIFY(f.saved());

        const QByteArray saved = read_bytes(record_path(f.user.path()));
        QVERIFY2(saved.contains("new record"), saved.constData());
        QCOMPARE(saved.endsWith(earlier_records), readable);
        QCOMPARE(read_bytes(record_path(f.program.path())), earlier_records);
        const QString confirmation =
            QStringLiteral("計測ﾃﾞｰﾀｰを次のﾌｫﾙﾀﾞｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。\n") +
            QDir::toNativeSeparators(f.user.path());
        if (readable) {
            QCOMPARE(f.messages.prompts(), QStringList{confirmation});
        } else {
            QCOMPARE(f.messages.shown.size(), size_t(2));
            QCOMPARE(f.messages.shown[0].message.prompt, confirmation);
            const Message warning = f.messages.shown[1].message;
            QCOMPARE(warning.icon, MessageIcon::warning);
            QVERIFY2(
                warning.prompt.contains(QStringLiteral("以前の記録はプログラムのフォルダーに")),
                qPrintable(warning.prompt));
            QVERIFY(
                warning.prompt.contains(QDir::toNativeSeparators(record_path(f.program.path()))));
            QVERIFY(warning.prompt.contains(QStringLiteral("アクセスが拒否されました。")));
        }
        QCOMPARE(f.files.open_handles, QList<NativeHandle>());
    }

    // The copy into the per-user folder fails on its lock: the message names
    // each stored file that stays behind, never the lock file, and says that
    // each will be copied again.
    void copy_failed_on_the_lock_names_the_stored_files_data() {
        QTest::addColumn<bool>("lock_held");
        QTest::newRow("lock held by another save") << true;
        QTest::newRow("a folder in the lock file's place") << false;
    }
    void copy_failed_on_the_lock_names_the_stored_files() {
        QFETCH(bool, lock_held);
        QTemporaryDir program, user;
        QVERIFY(program.isValid() && user.isValid());
        QVERIFY(write_bytes(settings_path(program.path()), default_settings_content()));
        QVERIFY(write_bytes(record_path(program.path()), earlier_records));
        ProgramFolderClosed files(program.path());
        LockedDirectory other(files);
        if (lock_held)
            QVERIFY(!other.open(user.path(), StoredFile::records));
        else
            QVERIFY(QDir(user.path()).mkdir(QStringLiteral("varnelo.lock")));

        const ProgramDirectoryChoice choice =
            choose_program_directory(files, program.path(), user.path());
        QCOMPARE(choice.dir, user.path());
        QVERIFY(choice.copied.isEmpty());
        QCOMPARE(choice.copy_failures.size(), size_t(2));
        const QString prompt =
            files_copied_message(program.path(), user.path(), {}, choice.copy_failures).prompt;
        for (const QString& stored : {settings_path(user.path()), record_path(user.path())}) {
            QVERIFY2(prompt.contains(QStringLiteral("コピーできなかったファイル: ") +
                                     QDir::toNativeSeparators(stored) + u'\n'),
                     qPrintable(prompt));
        }
        QVERIFY2(!prompt.contains(QStringLiteral("コピーできなかったファイル: ") +
                                  QDir::toNativeSeparators(user.filePath(u"varnelo.lock"_qs))),
                 qPrintable(prompt));
        QVERIFY2(prompt.contains(QStringLiteral("記録ファイルは、次の起動時と、計測データを保存する"
                                                "前に、もう一度コピーします。")),
                 qPrintable(prompt));
        QVERIFY2(prompt.contains(QStringLiteral("設定ファイルは次の起動時にもう一度コピーします")),
                 qPrintable(prompt));
        QVERIFY(!QFileInfo::exists(record_path(user.path())));
    }
};

QTEST_MAIN(FirstStartTest)
#include "tst_first_start.moc"
