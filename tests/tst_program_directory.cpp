#include "storage/program_directory.h"
#include "test_files.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

class ProgramDirectoryTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writable_program_directory_is_used_and_left_clean() {
        QTemporaryDir dir;
        QCOMPARE(choose_program_directory(dir.path()), dir.path());
        QVERIFY(QDir(dir.path())
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    }

    void unwritable_program_directory_falls_back_to_the_user_data_directory() {
        QTemporaryDir dir;
        // Root may write anywhere, so make the directory impossible instead:
        // a path below an ordinary file.
        const QString blocked = dir.filePath(QStringLiteral("file"));
        QVERIFY(write_bytes(blocked, "x"));
        const QString chosen = choose_program_directory(blocked);
        QCOMPARE(chosen, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(QFileInfo(chosen).isDir());
    }
};

QTEST_GUILESS_MAIN(ProgramDirectoryTest)
#include "tst_program_directory.moc"
