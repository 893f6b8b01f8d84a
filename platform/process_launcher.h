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
//
// A started program is the operator's from then on: how and when it ends
// (closed, killed, failed on a file it could not show) is nobody's error
// here, and nothing reports it.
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
};

// Starts each program as a child in a session of its own and reaps it when it
// ends. A program still running when the launcher goes (the editor the
// operator left open when Varnelo ends) keeps running. A program asked a
// question runs in a process group of its own, and the whole group is ended
// at the time limit, so that nothing it started stays behind.
class SystemProcessLauncher final : public ProcessLauncher {
  public:
    void start_detached(const QString& program, const QStringList& arguments,
                        Started started) override;
    void read_output(const QString& program, const QStringList& arguments,
                     std::chrono::milliseconds time_limit, Answered answered) override;
};

// Detaches a program about to be started from the terminal Varnelo was
// started from, where the system has such a thing (process_launcher_posix.cpp,
// process_launcher_windows.cpp).
void detach_from_terminal(QProcess& process);

// Makes a program about to be started the leader of a process group of its
// own, where the system has such a thing, so that end_process_group() reaches
// whatever it starts.
void lead_own_process_group(QProcess& process);
// Kills a running program started with lead_own_process_group(), and every
// process still in its group.
void end_process_group(QProcess& process);

} // namespace varnelo
