// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The viewer button with the system's launcher and the desktop's own
// xdg-mime: a stand-in editor is the default application for plain text in
// private XDG folders, as a desktop makes it.

#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "storage/record_file.h"
#include "tests/support/process_running_posix.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"
#include "tests/support/window_fixture.h"
#include "ui/window/main_window.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace varnelo;

namespace {

// The window with the system's launcher over the records in `folder`, shown
// without a start: no settings are read.
struct Window {
    Window(ProcessLauncher& launcher, const QString& folder)
        : f(std::nullopt, std::chrono::seconds(5), &launcher) {
        f.stored = StoredFiles(f.files, folder);
        f.window->show();
    }
    WindowFixture f;
};

} // namespace

class ViewerWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(root.isValid());
        for (const char* sub : {"config", "sysconfig", "data/applications", "system", "records"})
            QVERIFY(QDir().mkpath(root.filePath(QString::fromLatin1(sub))));
        QVERIFY(write_bytes(root.filePath(QStringLiteral("config/mimeapps.list")),
                            "[Default Applications]\ntext/plain=stand-in.desktop\n"));
        // Only these folders count, whatever this machine's desktop is.
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("sysconfig")).toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("system")).toUtf8());
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"})
            qunsetenv(name);
        QVERIFY(!put_record_on_top(files, records(), QStringLiteral("R"), save_time));
    }

    // An editor that started, showed the records and later ended badly
    // (here: killed after 2 s) is no error: no message, then or later.
    void editor_killed_after_it_started_is_no_error() {
        const QString pid_file = root.filePath(QStringLiteral("editor.pid"));
        QVERIFY(install_editor("#!/bin/sh\necho $$ > '" + pid_file.toUtf8() + ".tmp'\nmv '" +
                               pid_file.toUtf8() + ".tmp' '" + pid_file.toUtf8() +
                               "'\nsleep 2\nkill -KILL $$\n"));
        SystemProcessLauncher launcher;
        Window w(launcher, records());
        QTest::mouseClick(w.f.ui.Command6, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pid_file), 10000);
        const pid_t editor = read_bytes(pid_file).trimmed().toInt();
        QVERIFY(editor > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(editor), 10000);
        // Reaped, and whatever its end set off has run.
        QTRY_VERIFY(launcher.findChildren<QObject*>().isEmpty());
        QCOMPARE(w.f.messages.prompts(), QStringList());
    }

    // An editor that cannot be started is told, once for a burst of presses:
    // a press while the launch is still under way does nothing.
    void editor_that_cannot_start_is_told_once_for_five_presses() {
        // Executable, so the desktop offers it, but its interpreter is gone.
        QVERIFY(install_editor("#!/nonexistent/interpreter\n"));
        SystemProcessLauncher launcher;
        Window w(launcher, records());
        QPushButton* viewer = w.f.ui.Command6;
        for (int press = 0; press < 5; ++press)
            QTest::mouseClick(viewer, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.f.messages.shown.size(), size_t(1), 10000);
        QTRY_VERIFY(launcher.findChildren<QObject*>().isEmpty());
        QCOMPARE(w.f.messages.shown.size(), size_t(1));
        const Message& m = w.f.messages.shown[0].message;
        QVERIFY2(m.prompt.startsWith(
                     QStringLiteral("記録ファイルを表示するプログラムを起動できませんでした。")),
                 qPrintable(m.prompt));
        QVERIFY2(m.prompt.contains(editor_path()), qPrintable(m.prompt));
    }

  private:
    QString records() const { return root.filePath(QStringLiteral("records")); }
    QString editor_path() const { return root.filePath(QStringLiteral("stand-in-editor")); }
    // The stand-in editor and its desktop entry, the default for plain text.
    bool install_editor(const QByteArray& script) {
        return write_bytes(editor_path(), script) &&
               ::chmod(QFile::encodeName(editor_path()).constData(), 0755) == 0 &&
               write_bytes(root.filePath(QStringLiteral("data/applications/stand-in.desktop")),
                           "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" +
                               editor_path().toUtf8() + " %f\n");
    }

    QTemporaryDir root;
    NativeFileSystem files;
};

QTEST_MAIN(ViewerWindowTest)
#include "tst_viewer_window_posix.moc"
