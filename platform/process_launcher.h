// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QProcess;

namespace varnelo {

// Starts programs and asks them questions without ever waiting for them:
// every answer comes later, from the event loop, so that the window keeps
// painting. The window gets the system's launcher from main(); tests pass in
// one that records what would have been started.
class ProcessLauncher : public QObject {
    Q_OBJECT
  public:
    // Called once: with an empty `error` when the program runs, otherwise
    // with the reason it could not be started, in Japanese.
    using Started = std::function<void(const QString& error)>;
    // Called once: with what the program printed when it ended with status 0
    // in time; with nothing when it could not be started, failed, or was
    // stopped at the time limit.
    using Answered = std::function<void(const std::optional<QByteArray>& output)>;

    // Starts `program`, which goes on running on its own.
    virtual void start_detached(const QString& program, const QStringList& arguments,
                                Started started) = 0;
    // Runs `program` to its end and hands over its standard output.
    virtual void read_output(const QString& program, const QStringList& arguments,
                             std::chrono::milliseconds time_limit, Answered answered) = 0;

  signals:
    // A program started here ended unsuccessfully; `reason` says how, in
    // Japanese. xdg-open, for one, ends with status 3 when no application
    // handles the file.
    void ended_with_error(const QString& program, const QString& reason);
};

// Starts each program as a child in a session of its own and watches it
// through the event loop. A program still running when the launcher goes (the
// editor the operator left open when Varnelo ends) keeps running.
class SystemProcessLauncher final : public ProcessLauncher {
  public:
    void start_detached(const QString& program, const QStringList& arguments,
                        Started started) override;
    void read_output(const QString& program, const QStringList& arguments,
                     std::chrono::milliseconds time_limit, Answered answered) override;
};

// What the failure of a started program means for the operator, in Japanese.
QString process_failure_reason(const QString& program, int exit_code, bool crashed);

// Detaches a program about to be started from the terminal Varnelo was
// started from, where the system has such a thing (process_launcher_posix.cpp,
// process_launcher_windows.cpp).
void detach_from_terminal(QProcess& process);

} // namespace varnelo
