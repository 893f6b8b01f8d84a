#pragma once

#include <QString>
#include <QStringList>

namespace varnelo {

// Starts programs without waiting for them. The window gets the system's
// launcher; tests put in one that records what would have been started.
class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Returns false and sets `error` when the program could not be started.
    virtual bool start_detached(const QString& program, const QStringList& arguments,
                                QString& error) = 0;
};

class SystemProcessLauncher final : public ProcessLauncher {
  public:
    bool start_detached(const QString& program, const QStringList& arguments,
                        QString& error) override;
};

} // namespace varnelo
