#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace varnelo {

// Starts programs without waiting for them. The window gets the system's
// launcher; tests put in one that records what would have been started.
class ProcessLauncher : public QObject {
    Q_OBJECT
  public:
    // Returns false and sets `error` (in Japanese) when the program could not
    // be started at all.
    virtual bool start_detached(const QString& program, const QStringList& arguments,
                                QString& error) = 0;

  signals:
    // A program started here ended unsuccessfully; `reason` says how, in
    // Japanese. xdg-open, for one, ends with status 3 when no application
    // handles the file.
    void ended_with_error(const QString& program, const QString& reason);
};

// Starts each program as a child in a session of its own and watches it
// through the event loop, without blocking the window. A program still
// running when the launcher goes (the editor the operator left open when
// Varnelo ends) keeps running.
class SystemProcessLauncher final : public ProcessLauncher {
  public:
    bool start_detached(const QString& program, const QStringList& arguments,
                        QString& error) override;
};

// What the failure of a started program means for the operator, in Japanese.
QString process_failure_reason(const QString& program, int exit_code, bool crashed);

} // namespace varnelo
