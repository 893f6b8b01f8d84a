#pragma once

#include "platform/process_launcher.h"

#include <QList>
#include <QString>
#include <QStringList>

// A launcher that starts nothing: it records each program with its arguments
// and succeeds, or fails with `failure_reason` when that is set.
class RecordingLauncher final : public varnelo::ProcessLauncher {
  public:
    bool start_detached(const QString& program, const QStringList& arguments,
                        QString& error) override {
        starts << (QStringList{program} + arguments);
        if (failure_reason.isEmpty())
            return true;
        error = failure_reason;
        return false;
    }
    QList<QStringList> starts; // each: program, then its arguments
    QString failure_reason;
};
