// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_error_reason.h"
#include "storage/record_file.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnelo;

namespace {

// Larger than the small disk and the file size limit below.
const QString long_report(64 * 1024, u'x');

enum class Situation {
    folder_in_place_of_the_file,
    folder_missing,
    no_permission,
    file_size_limit,
    disk_full,
    read_only_disk,
};

// What the operator is told when a record cannot be saved in `situation`,
// made for real: the reason of the error put_record_on_top returns, "saved" when
// it returned none, or why the situation could not be made here.
struct Outcome {
    QString reason;
    QString cannot_make; // non-empty: skip
};

QString reason_of(const StorageStatus& status) {
    return status ? status->reason : QStringLiteral("saved");
}

// Runs the save in a child process that first drops to another user or
// lowers its file size limit, and reads back the reason it got.
QString reason_in_child(const QString& dir, Situation situation) {
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (situation == Situation::file_size_limit) {
            std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
            const rlimit cap{1024, 1024};
            if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
                ::_exit(3);
        } else if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3); // root passes every permission check: become nobody
        }
        const QByteArray reason =
            reason_of(put_record_on_top(fs, dir, long_report, save_time)).toUtf8();
        const bool sent = ::write(channel[1], reason.constData(), size_t(reason.size())) ==
                          ssize_t(reason.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray reason;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed");
    return QString::fromUtf8(reason);
}

// A tmpfs of two pages: it fills up at once, or takes no writes at all.
class SmallDisk {
  public:
    SmallDisk(const QString& where, bool read_only) : where_(QFile::encodeName(where)) {
        const unsigned long flags = read_only ? MS_RDONLY : 0;
        mounted_ = ::mount("varnelo-test", where_.constData(), "tmpfs", flags, "size=8k") == 0;
        if (!mounted_)
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount(where_.constData());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    QString error() const { return error_; }

  private:
    QByteArray where_;
    bool mounted_ = false;
    QString error_;
};

Outcome make_and_save(const QString& base, Situation situation) {
    const QString dir = base + QStringLiteral("/program");
    switch (situation) {
    case Situation::folder_in_place_of_the_file:
        QDir().mkpath(record_path(dir));
        return {reason_of(put_record_on_top(fs, dir, long_report, save_time)), {}};
    case Situation::folder_missing:
        return {reason_of(put_record_on_top(fs, dir, long_report, save_time)), {}};
    case Situation::no_permission:
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                       QFile::ExeOther);
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ExeOther);
        return {reason_in_child(dir, situation), {}};
    case Situation::file_size_limit:
        QDir().mkpath(dir);
        return {reason_in_child(dir, situation), {}};
    case Situation::disk_full:
    case Situation::read_only_disk: {
        if (::geteuid() != 0)
            return {{}, QStringLiteral("mounting a small disk needs root")};
        QDir().mkpath(dir);
        SmallDisk disk(dir, situation == Situation::read_only_disk);
        if (!disk.error().isEmpty())
            return {{}, QStringLiteral("cannot mount a tmpfs here: ") + disk.error()};
        return {reason_of(put_record_on_top(fs, dir, long_report, save_time)), {}};
    }
    }
    return {};
}

} // namespace

// The reasons an operator reads in a file-error box, produced for real where
// this machine allows it.
class FileErrorReasonTest : public QObject {
    Q_OBJECT
  private slots:
    void failed_save_gives_a_japanese_reason_data() {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in the file's place")
            << Situation::folder_in_place_of_the_file
            << QStringLiteral("通常のファイルではありません（リンク、フォルダー、デバイスなど）。"
                              "安全のため読み書きしません。");
        QTest::newRow("program folder missing")
            << Situation::folder_missing
            << QStringLiteral("ファイルまたはフォルダーが見つかりません。");
        QTest::newRow("permission denied")
            << Situation::no_permission
            << QStringLiteral("アクセスが拒否されました (このファイルまたはフォルダーに"
                              "読み書きする権限がありません)。");
        QTest::newRow("file too large")
            << Situation::file_size_limit
            << QStringLiteral("ファイルが大きすぎます (ファイルサイズの上限を超えました)。");
        QTest::newRow("no space left")
            << Situation::disk_full << QStringLiteral("ディスクの空き容量が足りません。");
        QTest::newRow("read-only file system")
            << Situation::read_only_disk
            << QStringLiteral("読み取り専用のファイルシステムのため、書き込めません。");
    }
    void failed_save_gives_a_japanese_reason() {
        QFETCH(Situation, situation);
        QFETCH(QString, reason);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const Outcome outcome = make_and_save(base.path(), situation);
        if (!outcome.cannot_make.isEmpty())
            QSKIP(qPrintable(outcome.cannot_make));
        QCOMPARE(outcome.reason, reason);
    }

    // Failures this machine cannot make on demand.
    void other_errors_data() {
        QTest::addColumn<int>("error_number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("quota") << EDQUOT
                               << QStringLiteral(
                                      "ディスクの使用量の上限 (クォータ) に達しました。");
        QTest::newRow("operation not permitted")
            << EPERM << QStringLiteral("この操作は許可されていません。");
        QTest::newRow("a folder named like the file")
            << EISDIR
            << QStringLiteral("同じ名前のフォルダーがあるため、ファイルとして使えません。");
        QTest::newRow("unknown: the system's own text")
            << EMLINK << QString::fromLocal8Bit(std::strerror(EMLINK));
    }
    void other_errors() {
        QFETCH(int, error_number);
        QFETCH(QString, reason);
        QCOMPARE(file_error_reason(error_number), reason);
    }
};

QTEST_GUILESS_MAIN(FileErrorReasonTest)
#include "tst_file_error_reason.moc"
