// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Saves records into a folder as the window does, one after the other, and
// prints each outcome: one computer of a team in the tests of a shared
// folder.
//
//   record_saver DIR COUNT HOST TAG
//
// Saves COUNT records "TAG 0", "TAG 1", ... into DIR, as the computer HOST
// (empty: this computer's own name). A save that finds the folder locked is
// tried again, as the window does. Prints "saved TAG N" once a save is
// confirmed, "failed TAG N: REASON" when it is not; exits 0 when every save
// was confirmed.

#include "platform/file_system.h"
#include "storage/stored_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

using namespace varnelo;

namespace {

class NamedComputer final : public NativeFileSystem {
  public:
    explicit NamedComputer(QString host) : host_(std::move(host)) {}
    QString host_name() override { return host_.isEmpty() ? NativeFileSystem::host_name() : host_; }

  private:
    QString host_;
};

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: record_saver DIR COUNT HOST TAG\n", stderr);
        return 2;
    }
    NamedComputer fs(args[3]);
    const StoredFiles files(fs, args[1]);
    const int count = args[2].toInt();
    const QString& tag = args[4];
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const QString report = QStringLiteral("%1 %2").arg(tag).arg(i);
        RecordSaveResult result = files.save_record(report, QDateTime::currentDateTime());
        while (result.failed && result.failed->in_use) {
            QThread::msleep(20);
            result = files.save_record(report, QDateTime::currentDateTime());
        }
        if (result.failed) {
            ++failed;
            // One line per outcome: a reason of several lines is joined.
            QString reason = result.failed->reason;
            reason.replace(QLatin1Char('\n'), QStringLiteral(" / "));
            say(QStringLiteral("failed %1: %2").arg(report, reason));
        } else {
            say(QStringLiteral("saved %1").arg(report));
        }
        if (!result.lock_taken_over_from.isEmpty())
            say(QStringLiteral("took over the lock of %1").arg(result.lock_taken_over_from));
    }
    return failed == 0 ? 0 : 1;
}
