#include "platform/file_system.h"
#include "storage/program_directory.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden |
                               QDir::System);
}

// A program directory that refuses new files, as a read-only mount does
// (the tests run as root, who may write anywhere else).
class ReadOnlyDirectory final : public NativeFileSystem {
  public:
    explicit ReadOnlyDirectory(QString dir) : dir_(std::move(dir)) {}
    bool can_create_files_in(const QString& path) override {
        return path != dir_ && NativeFileSystem::can_create_files_in(path);
    }

  private:
    QString dir_;
};

} // namespace

class ProgramDirectoryTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QDir(user_data()).removeRecursively(); }
    void cleanupTestCase() { QDir(user_data()).removeRecursively(); }

    void writable_program_directory_is_used_and_left_clean() {
        QTemporaryDir dir;
        const ProgramDirectoryChoice choice = choose_program_directory(fs, dir.path());
        QCOMPARE(choice.dir, dir.path());
        QVERIFY(choice.copied_from.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{});
    }

    void unusable_program_directory_falls_back_to_the_user_directory_data() {
        QTest::addColumn<QString>("executable_dir");
        QTest::newRow("not found") << QString();
        QTest::newRow("below an ordinary file") << QStringLiteral("file/below");
        QTest::newRow("vanished") << QStringLiteral("gone");
#ifndef Q_OS_WIN
        // On Windows the program's directory decides by its access list,
        // which Wine does not enforce; the read-only case below covers it.
        QTest::newRow("installed copy") << QStringLiteral("/usr/bin");
#endif
    }
    void unusable_program_directory_falls_back_to_the_user_directory() {
        QFETCH(QString, executable_dir);
        QTemporaryDir dir;
        QVERIFY(write_bytes(dir.filePath(QStringLiteral("file")), "x"));
        if (!executable_dir.isEmpty() && !executable_dir.startsWith(u'/'))
            executable_dir = dir.filePath(executable_dir);
        const ProgramDirectoryChoice choice = choose_program_directory(fs, executable_dir);
        QCOMPARE(choice.dir, user_data());
        QVERIFY(QFileInfo(choice.dir).isDir());
        QVERIFY(choice.copied_from.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/bin/zofspcalc.ini")));
    }

    void read_only_program_directory_hands_its_files_over_once() {
        QTemporaryDir dir;
        const QByteArray settings = "1\r\n2\r\n\x93\xe0\r\n";
        const QByteArray records = "2026/12/12 9:05:07\r\nR\r\n\r\nheader\r\n";
        QVERIFY(write_bytes(settings_path(dir.path()), settings));
        QVERIFY(write_bytes(record_path(dir.path()), records));
        ReadOnlyDirectory read_only(dir.path());

        const ProgramDirectoryChoice first = choose_program_directory(read_only, dir.path());
        QCOMPARE(first.dir, user_data());
        QCOMPARE(first.copied_from, dir.path());
        QCOMPARE(read_bytes(settings_path(first.dir)), settings);
        QCOMPARE(read_bytes(record_path(first.dir)), records);

        // From now on the per-user files are the operator's: never copied over again.
        QVERIFY(write_bytes(record_path(first.dir), "newer"));
        const ProgramDirectoryChoice second = choose_program_directory(read_only, dir.path());
        QCOMPARE(second.dir, user_data());
        QVERIFY(second.copied_from.isEmpty());
        QCOMPARE(read_bytes(record_path(first.dir)), QByteArray("newer"));
        QCOMPARE(read_bytes(settings_path(dir.path())), settings);
    }

    void stale_temporary_files_are_removed_at_start() {
        QTemporaryDir dir;
        const QStringList stale{QStringLiteral("sp-dbase.txt.Ab3xYz"),
                                QStringLiteral("zofspcalc.ini.000000")};
        const QStringList kept{QStringLiteral("notes.txt"), QStringLiteral("sp-dbase.txt"),
                               QStringLiteral("sp-dbase.txt.bak"),
                               QStringLiteral("zofspcalc.ini.1234567")};
        for (const QString& name : stale + kept)
            QVERIFY(write_bytes(dir.filePath(name), "x"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sp-dbase.txt.dirABC")));

        QCOMPARE(choose_program_directory(fs, dir.path()).dir, dir.path());
        QStringList left = entries(dir.path());
        left.removeOne(QStringLiteral("varnelo.lock"));
        QStringList expected = kept + QStringList{QStringLiteral("sp-dbase.txt.dirABC")};
        expected.sort();
        QCOMPARE(left, expected);
    }

  private:
    static QString user_data() {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
};

QTEST_GUILESS_MAIN(ProgramDirectoryTest)
#include "tst_program_directory.moc"
