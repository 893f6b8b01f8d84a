// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// A program folder that the members of one group share, each with a login of
// their own: every member's save leaves the stored files and the save lock
// usable by the others. The members are processes made with fork() that take
// user and group numbers of their own, which only root may do; outside CI a
// run that is not root skips, under CI it fails.
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace varnelo;

namespace {

// Numbers no account on a test machine has, so that nothing the tests make
// belongs to a real user.
constexpr gid_t team = 61000;
constexpr uid_t outsider_uid = 61009;

struct Member {
    uid_t uid;
    std::vector<gid_t> groups; // the first is the primary group
    mode_t umask;
};

const Member member1{61001, {61001, team}, 022};
const Member member2{61002, {61002, team}, 022};
const Member outsider{outsider_uid, {outsider_uid}, 022};

// Runs `operation` in a child process as `who`; a failure's stored file,
// path and reason come back through a pipe.
StorageStatus as_member(const Member& who, const std::function<StorageStatus()>& operation) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return StorageError{StoredFile::settings, QString(), QStringLiteral("pipe failed")};
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        const gid_t primary = who.groups.front();
        if (setgroups(who.groups.size(), who.groups.data()) != 0 ||
            setresgid(primary, primary, primary) != 0 || setresuid(who.uid, who.uid, who.uid) != 0)
            _exit(3);
        umask(who.umask);
        const StorageStatus status = operation();
        if (!status)
            _exit(0);
        const QByteArray told = QByteArray(1, status->file == StoredFile::records ? 'r' : 's') +
                                status->path.toUtf8() + '\0' + status->reason.toUtf8();
        (void)!write(pipe_ends[1], told.constData(), size_t(told.size()));
        _exit(1);
    }
    ::close(pipe_ends[1]);
    QByteArray reason;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, n);
    ::close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    const qsizetype path_end = reason.indexOf('\0');
    if (path_end < 1)
        return StorageError{StoredFile::settings, QString(),
                            "the member's process ended with status " + QString::number(status) +
                                QLatin1Char(' ') + QString::fromUtf8(reason)};
    return StorageError{reason.at(0) == 'r' ? StoredFile::records : StoredFile::settings,
                        QString::fromUtf8(reason.mid(1, path_end - 1)),
                        QString::fromUtf8(reason.mid(path_end + 1))};
}

StorageStatus save_record(const QString& dir, const QString& text) {
    return put_record_on_top(fs, dir, text, save_time);
}

struct stat stat_of(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

bool set_owner_and_mode(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    return chown(native.constData(), uid, gid) == 0 && chmod(native.constData(), mode) == 0;
}

QString lock_path(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("varnelo.lock"));
}

// A program folder below a temporary directory that the members may enter.
struct SharedFolder {
    SharedFolder(uid_t uid, gid_t gid, mode_t mode) {
        path = base.filePath(QStringLiteral("shared"));
        ready = base.isValid() && chmod(QFile::encodeName(base.path()).constData(), 0755) == 0 &&
                QDir().mkdir(path) && set_owner_and_mode(path, uid, gid, mode);
    }
    QTemporaryDir base;
    QString path;
    bool ready = false;
};

} // namespace

class SharedFolderTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        if (geteuid() == 0)
            return;
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            QFAIL("CI runs as root: the members' saves must be tried there");
        QSKIP("only root may act as the members of a group");
    }

    void every_member_keeps_saving_data() {
        QTest::addColumn<bool>("setgid");
        QTest::addColumn<int>("mode");
        QTest::newRow("folder without setgid, files 0660") << false << 0660;
        QTest::newRow("folder without setgid, files 0664") << false << 0664;
        QTest::newRow("setgid folder, files 0660") << true << 0660;
        QTest::newRow("setgid folder, files 0664") << true << 0664;
    }
    // After each member's save the other member saves too, and the stored
    // files stay the team's, with their mode.
    void every_member_keeps_saving() {
        QFETCH(bool, setgid);
        QFETCH(int, mode);
        SharedFolder folder(0, team, setgid ? 02770 : 0770);
        QVERIFY(folder.ready);
        QVERIFY(write_bytes(settings_path(folder.path), default_settings_content()));
        QVERIFY(write_bytes(record_path(folder.path), "header\r\n"));
        for (const QString& path : {settings_path(folder.path), record_path(folder.path)})
            QVERIFY(set_owner_and_mode(path, 0, team, mode_t(mode)));

        QStringList saved;
        for (int round = 0; round < 2; ++round) {
            for (const Member* who : {&member1, &member2}) {
                const QString text = QStringLiteral("R%1-%2").arg(who->uid).arg(round);
                const StorageStatus record =
                    as_member(*who, [&] { return save_record(folder.path, text); });
                QVERIFY2(!record, qPrintable(text + u' ' + (record ? record->reason : QString())));
                const StorageStatus settings = as_member(
                    *who, [&] { return write_settings(fs, folder.path, SettingsValues{}); });
                QVERIFY2(!settings, qPrintable(settings ? settings->reason : QString()));
                saved.prepend(text);
                for (const QString& path : {settings_path(folder.path), record_path(folder.path)}) {
                    const struct stat st = stat_of(path);
                    QCOMPARE(st.st_uid, who->uid);
                    QCOMPARE(st.st_gid, team);
                    QCOMPARE(int(st.st_mode & 07777), mode);
                }
            }
        }
        QCOMPARE(QString::fromLatin1(read_bytes(record_path(folder.path)))
                     .split(QStringLiteral("\r\n"))
                     .filter(QStringLiteral("R610")),
                 saved);
    }

    // The first start of a member (umask 022) makes the lock before any
    // stored file: it follows the folder, so that when an administrator
    // opens the stored files to the group, the other members can save.
    void lock_made_before_the_stored_files_follows_the_folder() {
        SharedFolder folder(0, team, 02770);
        QVERIFY(folder.ready);
        QVERIFY(!as_member(member1, [&] { return ensure_settings_file(fs, folder.path); }));
        QCOMPARE(int(stat_of(lock_path(folder.path)).st_mode & 07777), 0660);
        QVERIFY(set_owner_and_mode(settings_path(folder.path), member1.uid, team, 0664));
        const StorageStatus saved =
            as_member(member2, [&] { return write_settings(fs, folder.path, SettingsValues{}); });
        QVERIFY2(!saved, qPrintable(saved ? saved->reason : QString()));
    }

    // A lock file an earlier version made 0600: the member who cannot open
    // it is told which file it is, whose, and that it may be deleted; its
    // owner's next save brings it into line with the stored files.
    void lock_file_out_of_line_is_told_and_mended_by_its_owner() {
        SharedFolder folder(0, team, 02770);
        QVERIFY(folder.ready);
        QVERIFY(write_bytes(settings_path(folder.path), default_settings_content()));
        QVERIFY(set_owner_and_mode(settings_path(folder.path), member1.uid, team, 0664));
        QVERIFY(write_bytes(lock_path(folder.path), QByteArray()));
        QVERIFY(set_owner_and_mode(lock_path(folder.path), member1.uid, team, 0600));
        const auto save_settings = [&] {
            return write_settings(fs, folder.path, SettingsValues{});
        };

        const StorageStatus refused = as_member(member2, save_settings);
        QVERIFY(refused);
        QVERIFY(refused->file == StoredFile::settings);
        QCOMPARE(refused->path, settings_path(folder.path));
        for (const QString& told :
             {QDir::toNativeSeparators(lock_path(folder.path)), QStringLiteral("（所有者: 61001）"),
              QStringLiteral("Varnelo を使っている人がいないときにこのファイルを削除すれば")})
            QVERIFY2(refused->reason.contains(told), qPrintable(refused->reason));

        QVERIFY(!as_member(member1, save_settings));
        QCOMPARE(int(stat_of(lock_path(folder.path)).st_mode & 07777), 0660);
        const StorageStatus saved = as_member(member2, save_settings);
        QVERIFY2(!saved, qPrintable(saved ? saved->reason : QString()));
    }

    void root_save_leaves_the_folder_to_its_owner_data() {
        QTest::addColumn<bool>("stored_files_there");
        QTest::newRow("no stored files yet") << false;
        QTest::newRow("the user's stored files") << true;
    }
    // An administrator starts the program once in a user's folder and saves;
    // the user's saves go on afterwards.
    void root_save_leaves_the_folder_to_its_owner() {
        QFETCH(bool, stored_files_there);
        SharedFolder folder(member1.uid, member1.groups.front(), 0755);
        QVERIFY(folder.ready);
        if (stored_files_there) {
            QVERIFY(!as_member(
                member1, [&] { return save_record(folder.path, QStringLiteral("user's first")); }));
            QVERIFY(!as_member(member1, [&] { return ensure_settings_file(fs, folder.path); }));
        }
        QVERIFY(!ensure_settings_file(fs, folder.path));
        QVERIFY(!save_record(folder.path, QStringLiteral("root's")));
        QCOMPARE(stat_of(lock_path(folder.path)).st_uid, member1.uid);

        const StorageStatus saved =
            as_member(member1, [&] { return save_record(folder.path, QStringLiteral("user's")); });
        QVERIFY2(!saved, qPrintable(saved ? saved->reason : QString()));
        const QByteArray records = read_bytes(record_path(folder.path));
        QVERIFY2(records.startsWith("2026/12/12 9:05:07\r\nuser's\r\n\r\n2026/12/12 9:05:07\r\n"
                                    "root's\r\n"),
                 records.constData());
        QCOMPARE(records.contains("user's first"), stored_files_there);
    }

    void access_list_survives_a_save_data() {
        QTest::addColumn<bool>("by_root");
        QTest::newRow("saved by a member") << false;
        QTest::newRow("saved by root") << true;
    }
    // An entry an administrator added with setfacl, for someone outside the
    // group, is on the replacement too.
    void access_list_survives_a_save() {
        QFETCH(bool, by_root);
        SharedFolder folder(0, team, 02770);
        QVERIFY(folder.ready);
        const QString path = record_path(folder.path);
        QVERIFY(write_bytes(path, "header\r\n"));
        QVERIFY(set_owner_and_mode(path, 0, team, 0660));
        const QString entry = QStringLiteral("user:%1:rw-").arg(outsider_uid);
        QCOMPARE(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-m"), entry, path}),
                 0);

        const StorageStatus saved =
            by_root
                ? save_record(folder.path, QStringLiteral("R"))
                : as_member(member1, [&] { return save_record(folder.path, QStringLiteral("R")); });
        QVERIFY2(!saved, qPrintable(saved ? saved->reason : QString()));
        QVERIFY(read_bytes(path).startsWith("2026/12/12 9:05:07\r\nR\r\n"));
        QProcess getfacl;
        getfacl.start(QStringLiteral("getfacl"),
                      {QStringLiteral("-n"), QStringLiteral("-p"), path});
        QVERIFY(getfacl.waitForFinished());
        const QString list = QString::fromLocal8Bit(getfacl.readAllStandardOutput());
        QVERIFY2(list.contains(entry + u'\n'), qPrintable(list));
        QVERIFY2(list.contains(QStringLiteral("group::rw-\n")), qPrintable(list));
        QVERIFY2(list.contains(QStringLiteral("other::---\n")), qPrintable(list));
    }

    void group_that_cannot_be_kept_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("told"); // the group as the message names it
        const QString number = QString::number(team);
        QTest::newRow("group-writable: refused, and told") << 0666 << true << int(team) << number;
        QTest::newRow("group-writable, a group with a name: told by its name")
            << 0666 << true << 0 << QStringLiteral("root");
        QTest::newRow("not group-writable: saved") << 0646 << false << int(team) << number;
    }
    // Someone outside the group who may still replace a file in the folder:
    // a group-writable file would leave the group with the save, so it
    // stays as it is and the saver is told.
    void group_that_cannot_be_kept() {
        QFETCH(int, mode);
        QFETCH(bool, refused);
        QFETCH(int, group);
        QFETCH(QString, told);
        SharedFolder folder(0, gid_t(group), 0777);
        QVERIFY(folder.ready);
        const QString path = record_path(folder.path);
        QVERIFY(write_bytes(path, "header\r\n"));
        QVERIFY(set_owner_and_mode(path, 0, gid_t(group), mode_t(mode)));

        const StorageStatus saved = as_member(
            outsider, [&] { return save_record(folder.path, QStringLiteral("outsider's")); });
        QCOMPARE(bool(saved), refused);
        if (refused) {
            QVERIFY2(saved->reason.contains(QStringLiteral("グループ「%1」").arg(told)),
                     qPrintable(saved->reason));
            QVERIFY(saved->file == StoredFile::records);
            QCOMPARE(saved->path, path); // the record file, not the temporary one
            QCOMPARE(read_bytes(path), QByteArray("header\r\n"));
            QCOMPARE(stat_of(path).st_gid, gid_t(group));
        } else {
            QCOMPARE(stat_of(path).st_uid, outsider_uid);
            QCOMPARE(int(stat_of(path).st_mode & 07777), mode);
        }
        QStringList left = QDir(folder.path).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("varnelo.lock"));
        QCOMPARE(left, QStringList{QStringLiteral("sp-dbase.txt")});
    }
};

QTEST_GUILESS_MAIN(SharedFolderTest)
#include "tst_shared_folder_posix.moc"
