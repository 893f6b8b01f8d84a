// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Saves one record into the record file of the program directory argv[1] as
// the window does: through the stored files' save, on a thread of its own,
// its progress kept where the window reads it. With "--idle" it does
// everything but the save, to measure the idle size.
#include "storage/stored_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString report = QStringLiteral("内径計測ﾃﾞｰﾀー\r\n計測値  x1:10.012\t    y1:0.004\r\n"
                                          "計測値  x2:-0.017\t    y2:-9.988\r\n"
                                          "計測値  x3:-9.991\t    y3:0.021\r\n計測子  径:6\r\n"
                                          "中心計算結果\tx:0.011\ty:0.013\t直径:26.003");
    if (argc > 2 && std::strcmp(argv[2], "--idle") == 0)
        return report.isEmpty() ? 1 : 0;
    varnelo::NativeFileSystem fs;
    const varnelo::StoredFiles stored(fs, dir);
    std::atomic<qint64> copied{0}, total{0};
    const varnelo::CopyProgress progress = [&](qint64 done, qint64 size) {
        total.store(size, std::memory_order_relaxed);
        copied.store(done, std::memory_order_relaxed);
    };
    varnelo::RecordSaveResult saved;
    std::thread saving(
        [&] { saved = stored.save_record(report, QDateTime::currentDateTime(), progress); });
    saving.join();
    if (const auto& error = saved.failed) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(error->path), qPrintable(error->reason));
        return 1;
    }
    return 0;
}
