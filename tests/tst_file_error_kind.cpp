// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/file_error_reason.h"
#include "storage/atomic_file.h"

#include <QTest>
#include <cerrno>
#include <cstdint>

using namespace varnelo;

// Registering both types with the meta-type system lets addColumn and QFETCH carry them; without
// it the typed columns below would not compile.
Q_DECLARE_METATYPE(varnelo::FileErrorKind)
Q_DECLARE_METATYPE(varnelo::SystemError)

// Windows error codes and errno values are different numbering systems:
// each is read through its own table, on every platform. The codes are
// those of winerror.h and errno.h.
class FileErrorKindTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a Windows code, the kind it must map to and the reason text. Where the reason
    // is `system`, the code has no wording of its own, so the fallback text that windows_codes
    // passes in must come back unchanged.
    void windows_codes_data() {
        QTest::addColumn<std::uint32_t>("code");
        QTest::addColumn<FileErrorKind>("kind");
        QTest::addColumn<QString>("reason");
        // This must match the fallback text that windows_codes passes to windows_error_reason, or
        // every `system` row fails.
        const QString system = QStringLiteral("(the system's text)");
        const QString not_ready = QStringLiteral(
            "ドライブまたはネットワーク上のフォルダーの準備ができていません (ディスクが"
            "入っていないか、接続が切れています)。");
        // Code 21 is also EISDIR's number on Linux, yet here it must read as not_ready. This shows
        // windows_error_kind uses only the Windows table, whatever the platform.
        QTest::newRow("ERROR_NOT_READY 21, EISDIR on Linux")
            << std::uint32_t(21) << FileErrorKind::not_ready << not_ready;
        QTest::newRow("ERROR_BAD_NETPATH 53")
            << std::uint32_t(53) << FileErrorKind::not_ready << not_ready;
        QTest::newRow("ERROR_DISK_FULL 112") << std::uint32_t(112) << FileErrorKind::disk_full
                                             << QStringLiteral("ディスクの空き容量が足りません。");
        QTest::newRow("ERROR_HANDLE_DISK_FULL 39")
            << std::uint32_t(39) << FileErrorKind::disk_full
            << QStringLiteral("ディスクの空き容量が足りません。");
        QTest::newRow("ERROR_ACCESS_DENIED 5")
            << std::uint32_t(5) << FileErrorKind::access_denied
            << QStringLiteral("アクセスが拒否されました (このファイルまたはフォルダーに"
                              "読み書きする権限がありません)。");
        QTest::newRow("ERROR_WRITE_PROTECT 19")
            << std::uint32_t(19) << FileErrorKind::access_denied
            << QStringLiteral("読み取り専用のファイルシステムのため、書き込めません。");
        // 80 is also EXDEV's number on Linux; the Windows table still makes it already_exists.
        QTest::newRow("ERROR_FILE_EXISTS 80, EXDEV on Linux")
            << std::uint32_t(80) << FileErrorKind::already_exists << system;
        QTest::newRow("ERROR_ALREADY_EXISTS 183")
            << std::uint32_t(183) << FileErrorKind::already_exists << system;
        QTest::newRow("ERROR_DIRECTORY 267")
            << std::uint32_t(267) << FileErrorKind::refused_entry << system;
        QTest::newRow("ERROR_CANT_ACCESS_FILE 1920")
            << std::uint32_t(1920) << FileErrorKind::refused_entry << system;
        QTest::newRow("ERROR_FILE_NOT_FOUND 2")
            << std::uint32_t(2) << FileErrorKind::not_found
            << QStringLiteral("ファイルまたはフォルダーが見つかりません。");
        // 87 and 22 both give `other` here, while errno_values expects EINVAL to give
        // refused_entry. The same number leads to different kinds depending on which table reads
        // it.
        QTest::newRow("ERROR_INVALID_PARAMETER 87, 22 is EINVAL")
            << std::uint32_t(87) << FileErrorKind::other << system;
        QTest::newRow("22 ERROR_BAD_COMMAND, EINVAL on Linux")
            << std::uint32_t(22) << FileErrorKind::other << system;
        QTest::newRow("40, ELOOP on Linux") << std::uint32_t(40) << FileErrorKind::other << system;
        const QString server_gone = QStringLiteral(
            "ネットワーク上のフォルダーとの接続が切れました (サーバーが応答しません)。"
            "接続を確かめてから、もう一度お試しください。");
        // 64 and 59 share the kind not_ready with 21 and 53 but get a different text, so the
        // reason is chosen per code, not per kind.
        QTest::newRow("ERROR_NETNAME_DELETED 64, the share went away")
            << std::uint32_t(64) << FileErrorKind::not_ready << server_gone;
        QTest::newRow("ERROR_UNEXP_NET_ERR 59")
            << std::uint32_t(59) << FileErrorKind::not_ready << server_gone;
        // An unsupported operation, such as a share without locks, has its own kind and no text of
        // its own.
        QTest::newRow("ERROR_NOT_SUPPORTED 50, a share without locks")
            << std::uint32_t(50) << FileErrorKind::unsupported << system;
        QTest::newRow("ERROR_INVALID_FUNCTION 1")
            << std::uint32_t(1) << FileErrorKind::unsupported << system;
    }
    void windows_codes() {
        QFETCH(std::uint32_t, code);
        QFETCH(FileErrorKind, kind);
        QFETCH(QString, reason);
        QCOMPARE(windows_error_kind(code), kind);
        QCOMPARE(windows_error_reason(code, QStringLiteral("(the system's text)")), reason);
    }

    // Only the kind is checked for errno values. Each value is the platform's own errno macro, so
    // the rows hold on any system whatever its numbering.
    void errno_values_data() {
        QTest::addColumn<int>("error_number");
        QTest::addColumn<FileErrorKind>("kind");
        QTest::newRow("EISDIR") << EISDIR << FileErrorKind::refused_entry;
        QTest::newRow("ELOOP, a link refused") << ELOOP << FileErrorKind::refused_entry;
        QTest::newRow("EINVAL") << EINVAL << FileErrorKind::refused_entry;
        QTest::newRow("EEXIST") << EEXIST << FileErrorKind::already_exists;
        QTest::newRow("ENOSPC") << ENOSPC << FileErrorKind::disk_full;
        QTest::newRow("EACCES") << EACCES << FileErrorKind::access_denied;
        QTest::newRow("EROFS") << EROFS << FileErrorKind::access_denied;
        QTest::newRow("ENXIO") << ENXIO << FileErrorKind::not_ready;
        QTest::newRow("EIO") << EIO << FileErrorKind::other;
        QTest::newRow("ENOENT") << ENOENT << FileErrorKind::not_found;
        QTest::newRow("ENOTCONN, the share's server gone") << ENOTCONN << FileErrorKind::not_ready;
        QTest::newRow("ETIMEDOUT") << ETIMEDOUT << FileErrorKind::not_ready;
        // ENOLCK is unsupported, like Windows 50, so a share without locks reads the same on both
        // systems.
        QTest::newRow("ENOLCK, a share without locks") << ENOLCK << FileErrorKind::unsupported;
        QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << FileErrorKind::unsupported;
        QTest::newRow("ENOSYS") << ENOSYS << FileErrorKind::unsupported;
    }
    void errno_values() {
        QFETCH(int, error_number);
        QFETCH(FileErrorKind, kind);
        QCOMPARE(errno_error_kind(error_number), kind);
    }

    // A drive that is not ready is told as such, never as a link or a
    // special file refused for safety.
    void only_a_refused_entry_is_told_as_one_data() {
        QTest::addColumn<SystemError>("error");
        QTest::addColumn<bool>("refused");
        // Code 21 has its own wording, so the empty fallback is never used and not_ready holds
        // that wording.
        const QString not_ready = windows_error_reason(21, QString());
        QTest::newRow("Windows drive not ready, code 21")
            << SystemError{21, not_ready, windows_error_kind(21)} << false;
        QTest::newRow("POSIX folder in place, code 21")
            << SystemError{EISDIR, file_error_reason(EISDIR), errno_error_kind(EISDIR)} << true;
        // The reason "x" stands for any system text. The refusal wording must take its place,
        // since `refused` is true.
        QTest::newRow("Windows ERROR_DIRECTORY")
            << SystemError{267, QStringLiteral("x"), windows_error_kind(267)} << true;
    }
    void only_a_refused_entry_is_told_as_one() {
        QFETCH(SystemError, error);
        QFETCH(bool, refused);
        // The path and StoredFile::records only shape the message. Which kind of error is told
        // comes from `error` alone.
        const StorageError told =
            stored_file_error(StoredFile::records, QStringLiteral("C:/data/sp-dbase.txt"), error);
        // A refusal is recognised by its fixed safety phrase, and any other error must not contain
        // that phrase.
        QCOMPARE(told.reason.contains(QStringLiteral("安全のため")), refused);
        // For errors that are not refusals, the system's reason must pass through unchanged, with
        // nothing added.
        if (!refused)
            QCOMPARE(told.reason, error.reason);
    }
};

// This main function builds a QCoreApplication and no GUI, which is enough because no window is
// shown.
QTEST_GUILESS_MAIN(FileErrorKindTest)
#include "tst_file_error_kind.moc"
