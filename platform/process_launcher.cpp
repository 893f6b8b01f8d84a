// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/process_launcher.h"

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

// A program asked a question, with whatever it started. QProcess ends only
// the program itself when its object goes; a launcher that goes while the
// question is open ends the whole group.
class QuestionProcess final : public QProcess {
  public:
    using QProcess::QProcess;
    ~QuestionProcess() override {
        if (state() == QProcess::Running)
            end_process_group(*this);
    }
};

} // namespace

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
    // However the editor ends, the operator saw it (or its own message):
    // it is only reaped here.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
}

void SystemProcessLauncher::read_output(const QString& program, const QStringList& arguments,
                                        std::chrono::milliseconds time_limit, Answered answered) {
    auto* process = new QuestionProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // xdg-mime is a shell script: the program that hangs is one it started.
    lead_own_process_group(*process);
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, [process] { end_process_group(*process); });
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
