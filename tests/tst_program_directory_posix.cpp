// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The program directory where POSIX rules apply: the per-user folder from
// the XDG variables, and the save lock taken with flock().
#include "platform/file_system.h"
#include "platform/user_data_directory.h"
#include "storage/program_directory.h"
#include "storage/temporary_files.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <unistd.h>

using namespace varnelo;

class PosixProgramDirectoryTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(home_.isValid()); }

    // The per-user folder as the XDG base directory rules say: a relative or
    // empty XDG_DATA_HOME is ignored; without an absolute HOME there is none.
    void user_folder_follows_the_xdg_rules_data() {
        QTest::addColumn<QByteArray>("xdg_data_home");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        const QByteArray unset("<unset>");
        QTest::newRow("XDG_DATA_HOME absolute")
            << QByteArray("/srv/data/") << QByteArray("/home/op")
            << QStringLiteral("/srv/data/varnelo");
        QTest::newRow("XDG_DATA_HOME relative") << QByteArray("data") << QByteArray("/home/op")
                                                << QStringLiteral("/home/op/.local/share/varnelo");
        QTest::newRow("XDG_DATA_HOME empty") << QByteArray("") << QByteArray("/home/op")
                                             << QStringLiteral("/home/op/.local/share/varnelo");
        QTest::newRow("XDG_DATA_HOME unset")
            << unset << QByteArray("/home/op") << QStringLiteral("/home/op/.local/share/varnelo");
        QTest::newRow("HOME unset") << unset << unset << QString();
        QTest::newRow("HOME empty") << unset << QByteArray("") << QString();
        QTest::newRow("HOME relative") << QByteArray("data") << QByteArray("op") << QString();
        QTest::newRow("XDG_DATA_HOME absolute without HOME")
            << QByteArray("/srv/data") << unset << QStringLiteral("/srv/data/varnelo");
    }
    void user_folder_follows_the_xdg_rules() {
        QFETCH(QByteArray, xdg_data_home);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray saved_xdg = qgetenv("XDG_DATA_HOME"), saved_home = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", saved_xdg);
            qputenv("HOME", saved_home);
        });
        const auto set = [](const char* name, const QByteArray& value) {
            if (value == "<unset>")
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_DATA_HOME", xdg_data_home);
        set("HOME", home);
        QCOMPARE(user_data_directory(), expected);
    }

    // A save in progress may be writing it: the next start removes it.
    void temporary_files_stay_while_a_save_holds_the_lock() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Left by a process of this computer that has ended.
        const QString ours = dir.filePath(temporary_file_name(
            QStringLiteral("sp-dbase.txt"), fs_.host_name(), 0, QStringLiteral("Ab3xYz")));
        QVERIFY(write_bytes(ours, "being written"));
        QFile lock(dir.filePath(QStringLiteral("varnelo.lock")));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        QElapsedTimer started;
        started.start();
        QCOMPARE(choose_program_directory(fs_, dir.path(), user_data()).dir, dir.path());
        QVERIFY2(started.elapsed() < 1000, "start-up waited for the lock");
        QCOMPARE(read_bytes(ours), QByteArray("being written"));
        lock.close();
        QCOMPARE(choose_program_directory(fs_, dir.path(), user_data()).dir, dir.path());
        QVERIFY(!QFileInfo::exists(ours));
    }

    // Only a regular file of a killed save goes: a link of that name, which
    // the operator made, stays with what it points to.
    void a_link_of_a_temporary_name_stays() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(write_bytes(target, "kept"));
        const QString link = dir.filePath(QStringLiteral(".sp-dbase.txt.varnelo-tmp-Lnk123"));
        QCOMPARE(::symlink("notes.txt", QFile::encodeName(link).constData()), 0);
        QCOMPARE(choose_program_directory(fs_, dir.path(), user_data()).dir, dir.path());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(read_bytes(target), QByteArray("kept"));
    }

  private:
    QString user_data() const { return home_.filePath(QStringLiteral("data/varnelo")); }
    QTemporaryDir home_;
    NativeFileSystem fs_;
};

QTEST_GUILESS_MAIN(PosixProgramDirectoryTest)
#include "tst_program_directory_posix.moc"
