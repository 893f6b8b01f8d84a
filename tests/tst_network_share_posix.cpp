// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Computers of a team saving into one folder on a network share, played on
// one machine by programs that each see the folder through a FUSE mount of
// their own whose locks are not forwarded (as SMB with `nobrl`, or NFS
// without its lock daemon, behaves), and by a program whose system calls
// answer as network file systems answer.
#include "tests/support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QByteArray header = QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e");

QString saver() {
    return QStringLiteral(RECORD_SAVER);
}

// A view of `real` at `view` through bindfs, without lock forwarding; gone
// with this object.
class ShareMount {
  public:
    ShareMount(const QString& real, const QString& view, const QStringList& options) : view_(view) {
        QDir().mkpath(view);
        QStringList args{QStringLiteral("--disable-lock-forwarding")};
        if (!options.isEmpty())
            args << QStringLiteral("-o") << options.join(QLatin1Char(','));
        args << real << view;
        mounted_ = QProcess::execute(QStringLiteral("bindfs"), args) == 0;
    }
    ~ShareMount() {
        if (mounted_)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), view_});
    }
    bool mounted() const { return mounted_; }

  private:
    QString view_;
    bool mounted_ = false;
};

struct SaverRun {
    QStringList confirmed; // "TAG N" of every save it was told of as saved
    QStringList failed;
    QString output;
};

std::unique_ptr<QProcess>
start_saver(const QString& dir, int count, const QString& host, const QString& tag,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(saver(), {dir, QString::number(count), host, tag});
    return process;
}

SaverRun finish(QProcess& process) {
    SaverRun run;
    process.waitForFinished(-1);
    run.output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("saved ")))
            run.confirmed << line.mid(6);
        else if (line.startsWith(QStringLiteral("failed ")))
            run.failed << line.mid(7);
    }
    return run;
}

// The records in the file, each its report line, newest first.
QStringList reports_in(const QByteArray& bytes) {
    QStringList reports;
    static const QRegularExpression record(
        QStringLiteral("\\d{4}/\\d\\d/\\d\\d [0-9:]+\\r\\n([^\\r]*)\\r\\n\\r\\n"));
    for (const auto& match : record.globalMatch(QString::fromLatin1(bytes)))
        reports << match.captured(1);
    return reports;
}

// The records saved above the old ones.
QStringList reports_above(const QByteArray& bytes, const QByteArray& old) {
    return bytes.endsWith(old) ? reports_in(bytes.left(bytes.size() - old.size()))
                               : QStringList{QStringLiteral("<old records cut>")};
}

// `count` old records and the header: about `size` bytes.
QByteArray old_records(qint64 size) {
    QByteArray one = "2026/01/01 0:00:00\r\nold record of a typical report, padded to a line or two"
                     " of text\r\n\r\n";
    QByteArray bytes;
    bytes.reserve(size + one.size() + header.size() + 2);
    while (bytes.size() < size)
        bytes += one;
    return bytes + header + "\r\n";
}

} // namespace

class NetworkShareTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(saver()), qPrintable(saver())); }

    void two_computers_saving_at_once_data() {
        QTest::addColumn<qint64>("old_size");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QStringList>("mount_options");
        const int rounds = qEnvironmentVariableIntValue("VARNELO_SHARE_ROUNDS");
        const int large_rounds = qEnvironmentVariableIntValue("VARNELO_SHARE_LARGE_ROUNDS");
        QTest::newRow("small file") << qint64(4096) << (rounds ? rounds : 100) << QStringList();
        QTest::newRow("small file, sizes cached for a second")
            << qint64(4096) << (rounds ? rounds : 100)
            << QStringList{QStringLiteral("attr_timeout=1"), QStringLiteral("entry_timeout=1")};
        QTest::newRow("200 MB file")
            << qint64(200 << 20) << (large_rounds ? large_rounds : 8) << QStringList();
    }
    // Both programs' own locks succeed, each on its own mount: only the
    // share's server can keep their saves apart. Every save told as saved
    // is in the file exactly once, none told as failed is, and the old
    // records are all still there below them.
    void two_computers_saving_at_once() {
        QFETCH(qint64, old_size);
        QFETCH(int, rounds);
        QFETCH(QStringList, mount_options);
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")) ||
            QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("fusermount")).isEmpty())
            QSKIP("needs /dev/fuse, bindfs and fusermount (packages bindfs, fuse3)");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString real = base.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(real));
        const QByteArray old = old_records(old_size);
        QVERIFY(write_bytes(real + QStringLiteral("/sp-dbase.txt"), old));
        ShareMount a(real, base.filePath(QStringLiteral("pc-a")), mount_options);
        ShareMount b(real, base.filePath(QStringLiteral("pc-b")), mount_options);
        QVERIFY(a.mounted() && b.mounted());

        auto first = start_saver(base.filePath(QStringLiteral("pc-a")), rounds,
                                 QStringLiteral("pc-a"), QStringLiteral("A"));
        auto second = start_saver(base.filePath(QStringLiteral("pc-b")), rounds,
                                  QStringLiteral("pc-b"), QStringLiteral("B"));
        const SaverRun ran_a = finish(*first);
        const SaverRun ran_b = finish(*second);

        const QByteArray saved = read_bytes(real + QStringLiteral("/sp-dbase.txt"));
        QVERIFY2(saved.endsWith(old), "the old records are cut");
        QStringList in_file = reports_above(saved, old);
        QStringList confirmed = ran_a.confirmed + ran_b.confirmed;
        QCOMPARE(ran_a.confirmed.size() + ran_a.failed.size(), rounds);
        QCOMPARE(ran_b.confirmed.size() + ran_b.failed.size(), rounds);
        in_file.sort();
        confirmed.sort();
        QCOMPARE(in_file, confirmed);
        // A save that found the folder busy waited its turn: none is refused.
        const QStringList failed = ran_a.failed + ran_b.failed;
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        QVERIFY(!QFileInfo::exists(real + QStringLiteral("/varnelo-saving.lock")));
    }

    void network_answers_are_told_as_they_are_data() {
        QTest::addColumn<QString>("shim");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("told");
        const QString server_gone =
            QStringLiteral("ネットワーク上のフォルダーとの接続が切れました");
        QTest::newRow("no locks on the share: ENOLCK") << "flock=ENOLCK" << true << QString();
        QTest::newRow("no locks on the share: EOPNOTSUPP")
            << "flock=EOPNOTSUPP" << true << QString();
        QTest::newRow("folder sync not supported: EINVAL")
            << "fsync_dir=EINVAL" << true << QString();
        QTest::newRow("folder sync not supported: ENOTSUP")
            << "fsync_dir=ENOTSUP" << true << QString();
        QTest::newRow("renamed, answer lost: EIO") << "rename_reply_lost=EIO" << true << QString();
        QTest::newRow("renamed, answer lost: ENOENT")
            << "rename_reply_lost=ENOENT" << true << QString();
        QTest::newRow("rename refused: ESTALE") << "rename=ESTALE" << false << server_gone;
        QTest::newRow("rename refused: EBUSY") << "rename=EBUSY" << false << QString();
        QTest::newRow("rename refused: EXDEV") << "rename=EXDEV" << false << QString();
        QTest::newRow("rename refused: ETXTBSY") << "rename=ETXTBSY" << false << QString();
        QTest::newRow("server gone while writing: ENOTCONN")
            << "write_tmp=ENOTCONN" << false << server_gone;
        QTest::newRow("server gone while writing: EHOSTDOWN")
            << "write_tmp=EHOSTDOWN" << false << server_gone;
        QTest::newRow("server gone while writing: ETIMEDOUT")
            << "write_tmp=ETIMEDOUT" << false << server_gone;
    }
    // A save is told as saved exactly when its record is in the file, once;
    // a failure is told in Japanese, leaves the file and no temporary file,
    // and a save tried again afterwards adds its record once.
    void network_answers_are_told_as_they_are() {
        QFETCH(QString, shim);
        QFETCH(bool, saved);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = old_records(1000);
        const QString path = dir.filePath(QStringLiteral("sp-dbase.txt"));
        QVERIFY(write_bytes(path, old));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NETWORK_ERRORS_SHIM));
        // Under AddressSanitizer its runtime would refuse to come second.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        env.insert(QStringLiteral("VARNELO_SHIM"), shim);

        auto once = start_saver(dir.path(), 1, QString(), QStringLiteral("S"), env);
        const SaverRun ran = finish(*once);
        QCOMPARE(ran.confirmed.size(), saved ? 1 : 0);
        QCOMPARE(ran.failed.size(), saved ? 0 : 1);
        QVERIFY2(ran.output.contains(told), qPrintable(ran.output));
        QVERIFY(read_bytes(path).endsWith(old));
        QCOMPARE(reports_above(read_bytes(path), old),
                 saved ? QStringList{QStringLiteral("S 0")} : QStringList());
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("varnelo.lock"));
        QCOMPARE(left, QStringList{QStringLiteral("sp-dbase.txt")});

        auto again = start_saver(dir.path(), 1, QString(), QStringLiteral("T"));
        QCOMPARE(finish(*again).confirmed, QStringList{QStringLiteral("T 0")});
        QCOMPARE(reports_above(read_bytes(path), old),
                 saved ? (QStringList{QStringLiteral("T 0"), QStringLiteral("S 0")})
                       : QStringList{QStringLiteral("T 0")});
    }
};

QTEST_GUILESS_MAIN(NetworkShareTest)
#include "tst_network_share_posix.moc"
