// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/process_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace varnelo {

namespace {

// A process that outlives its object. QProcess kills its program when it is
// destroyed; an editor that the operator still has open must not go when
// Varnelo ends, so this object forgets the program instead.
class OutlivingProcess final : public QProcess {
  public:
    using QProcess::QProcess;
    ~OutlivingProcess() override {
        disconnect();
        setProcessState(QProcess::NotRunning);
    }
};

QString xdg_open_failure(int exit_code) {
    switch (exit_code) {
    case 1:
        return QStringLiteral("xdg-open の呼び出しが正しくありません (終了コード 1)。");
    case 2:
        return QStringLiteral("ファイルが見つかりません (xdg-open 終了コード 2)。");
    case 3:
        return QStringLiteral("テキストファイルを開くアプリケーションがありません"
                              " (xdg-open 終了コード 3)。");
    case 4:
        return QStringLiteral("アプリケーションがファイルを開けませんでした"
                              " (xdg-open 終了コード 4)。");
    default:
        return {};
    }
}

} // namespace

QString process_failure_reason(const QString& program, int exit_code, bool crashed) {
    const QString name = QFileInfo(program).fileName();
    if (crashed)
        return QStringLiteral("「%1」が異常終了しました。").arg(name);
    if (name == u"xdg-open") {
        const QString known = xdg_open_failure(exit_code);
        if (!known.isEmpty())
            return known;
    }
    return QStringLiteral("「%1」が終了コード %2 で終了しました。").arg(name).arg(exit_code);
}

void SystemProcessLauncher::start_detached(const QString& program, const QStringList& arguments,
                                           Started started) {
    auto* process = new OutlivingProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    // The viewer must not read the terminal Varnelo was started from, nor
    // write into it.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    detach_from_terminal(*process);
    connect(process, &QProcess::started, this, [started] { started(QString()); });
    connect(process, &QProcess::errorOccurred, this,
            [process, program, started](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                started(QStringLiteral("「%1」を起動できません。"
                                       "見つからないか、実行できないプログラムです。")
                            .arg(program));
                process->deleteLater();
            });
    connect(process, &QProcess::finished, this,
            [this, process, program](int exit_code, QProcess::ExitStatus status) {
                const bool crashed = status == QProcess::CrashExit;
                if (crashed || exit_code != 0)
                    emit ended_with_error(program,
                                          process_failure_reason(program, exit_code, crashed));
                process->deleteLater();
            });
    process->start();
}

void SystemProcessLauncher::read_output(const QString& program, const QStringList& arguments,
                                        std::chrono::milliseconds time_limit, Answered answered) {
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, &QProcess::kill);
    connect(process, &QProcess::errorOccurred, this,
            [process, answered](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return; // a crash or a kill also ends in finished()
                answered(std::nullopt);
                process->deleteLater();
            });
    connect(process, &QProcess::finished, this,
            [process, answered](int exit_code, QProcess::ExitStatus status) {
                if (status == QProcess::NormalExit && exit_code == 0)
                    answered(process->readAllStandardOutput());
                else
                    answered(std::nullopt);
                process->deleteLater();
            });
    limit->start(time_limit);
    process->start();
}

} // namespace varnelo
