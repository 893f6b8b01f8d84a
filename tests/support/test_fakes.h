// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/process_launcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A launcher that starts nothing. It records each program it is asked to
// start or to run, with its arguments, and answers as told: a start fails
// with `failure_reason` when that is set, and every program run prints
// `output` (none: it failed). With `answer_later` set the answers wait in
// `pending` until answer_pending(), as a real program's do.
class RecordingLauncher final : public varnelo::ProcessLauncher {
  public:
    void start_detached(const QString& program, const QStringList& arguments,
                        Started started) override {
        starts << (QStringList{program} + arguments);
        answer([started, reason = failure_reason] { started(reason); });
    }
    void read_output(const QString& program, const QStringList& arguments,
                     std::chrono::milliseconds, Answered answered) override {
        runs << (QStringList{program} + arguments);
        answer([answered, printed = output] { answered(printed); });
    }
    void answer_pending() {
        while (!pending.isEmpty())
            pending.takeFirst()();
    }

    QList<QStringList> starts; // each: program, then its arguments
    QList<QStringList> runs;
    QString failure_reason;
    std::optional<QByteArray> output;
    bool answer_later = false;
    QList<std::function<void()>> pending;

  private:
    void answer(std::function<void()> reply) {
        if (answer_later)
            pending << std::move(reply);
        else
            reply();
    }
};
