// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "storage/storage_error.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class QWidget;

namespace varnelo {

// Runs the window's saves, each of which needs the program directory's lock.
// When another save holds the lock, the save is tried again on a timer until
// the wait has passed, so that the window keeps painting. Meanwhile the
// window shows a wait cursor and takes no input: a key or click given while
// it waits does not act later, and it cannot be closed under a save.
class LockedSave final : public QObject {
    Q_OBJECT
  public:
    using Attempt = std::function<StorageStatus()>;
    using Finished = std::function<void(const StorageStatus&)>;

    LockedSave(QWidget& window, std::chrono::milliseconds wait);
    ~LockedSave() override;

    // Runs `attempt` at once; `finished` gets its outcome, at once when the
    // lock was free. Ignored while an earlier save is still waiting.
    void run(Attempt attempt, Finished finished);
    bool waiting() const { return retry_.isActive(); }

  signals:
    void waiting_changed(bool waiting);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void try_once();
    void set_waiting(bool waiting);

    QPointer<QWidget> window_;
    std::chrono::milliseconds wait_;
    QTimer retry_;
    QElapsedTimer waited_;
    Attempt attempt_;
    Finished finished_;
};

} // namespace varnelo
