// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "storage/record_file.h"
#include "storage/storage_error.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace varnelo {

class SaveProgressPanel;

// Runs the program's saves, one at a time, on a thread of their own: the
// copy of a large record file and the syncs never stop the window. A save
// that finds the program directory's lock held by another save is tried
// again until the wait has passed.
//
// From the press that starts a save until the operator has been told how it
// went, the program takes no input (a key or click given meanwhile does not
// act later) and none of its windows closes. A close asked for meanwhile —
// the title bar, Alt+F4 — goes ahead once the save is over. The window shows
// a wait cursor after a moment, and a progress bar of the bytes copied once
// a save takes longer than about a second.
class SaveRunner final : public QObject {
    Q_OBJECT
  public:
    // Runs off the window's thread; may be called more than once (the lock),
    // and tells what it copied through the progress it is given.
    using Attempt = std::function<StorageStatus(const CopyProgress& progress)>;
    using Finished = std::function<void(const StorageStatus&)>;

    // `wait`: how long a save waits for another save's lock before it is
    // reported.
    explicit SaveRunner(std::chrono::milliseconds wait);
    // Lets a save already running end as it would (a save is never cut off
    // half-way), without waiting for the lock any longer.
    ~SaveRunner() override;

    // Where the progress and the wait show: over `window`'s top-level
    // window. Until it is set, only the cursor tells.
    void show_progress_over(QWidget& window) { window_ = &window; }

    // Starts `attempt`; `finished` gets its outcome on the window's thread.
    // Ignored while an earlier save is still running.
    void run(Attempt attempt, Finished finished);
    // From run() until `finished` has returned.
    bool busy() const { return busy_; }
    // Runs the event loop until no save is running and its outcome has been
    // told: for the end of a session or of the program.
    void finish();

  signals:
    void busy_changed(bool busy);
    // The lock was found held: the save waits for it.
    void waiting_for_lock();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Shared;
    class Worker;

    void show_progress();
    void show_panel();
    void done();
    void hold_input(bool hold);

    QPointer<QWidget> window_;
    std::chrono::milliseconds wait_;
    bool busy_ = false;
    bool cursor_set_ = false;
    bool lock_wait_told_ = false;
    QElapsedTimer running_;
    QTimer progress_timer_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Worker> worker_;
    Finished finished_;
    QPointer<SaveProgressPanel> panel_;
    // Windows whose close was asked for while the save ran.
    QList<QPointer<QWidget>> closes_held_;
};

} // namespace varnelo
