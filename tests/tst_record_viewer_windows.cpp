// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/record_viewer.h"
#include "storage/record_file.h"
#include "storage/stored_files.h"
#include "tests/support/test_fakes.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// Notepad needs no question to the system: the outcome comes at once.
ViewerOutcome open_now(ProcessLauncher& launcher, const QString& dir) {
    ViewerOutcome outcome{ViewerOutcome::Kind::failed,
                          {StoredFile::records, dir, QStringLiteral("no outcome")}};
    open_record_viewer(StoredFiles(fs, dir), launcher,
                       [&outcome](const ViewerOutcome& o) { outcome = o; });
    return outcome;
}

} // namespace

// On Windows the record opens in Notepad, with the path as one argument
// (QProcess quotes it for Windows' command line), also before anything was
// saved: Notepad offers to create the file.
class RecordViewerWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void notepad_gets_the_native_path_as_one_argument() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = base.filePath(QStringLiteral("計測 データ; 'q' %U & x"));
        QVERIFY(QDir().mkpath(dir));
        RecordingLauncher launcher;
        const ViewerOutcome outcome = open_now(launcher, dir);
        QCOMPARE(outcome.kind, ViewerOutcome::Kind::started);
        const QString native = QDir::toNativeSeparators(record_path(dir));
        QVERIFY(native.contains(u'\\') && !native.contains(u'/'));
        QCOMPARE(launcher.starts, (QList<QStringList>{{QStringLiteral("notepad.exe"), native}}));
    }

    void start_failure_names_the_record_file() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RecordingLauncher launcher;
        launcher.failure_reason = QStringLiteral("起動できません");
        const ViewerOutcome outcome = open_now(launcher, dir.path());
        QCOMPARE(outcome.kind, ViewerOutcome::Kind::failed);
        QCOMPARE(outcome.error.path, record_path(dir.path()));
        QCOMPARE(outcome.error.reason, QStringLiteral("起動できません"));
    }
};

QTEST_GUILESS_MAIN(RecordViewerWindowsTest)
#include "tst_record_viewer_windows.moc"
