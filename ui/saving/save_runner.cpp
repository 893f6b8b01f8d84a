// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/saving/save_runner.h"

#include "ui/saving/save_progress_panel.h"
#include "ui/saving/storage_messages.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QWidget>
#include <atomic>

namespace varnelo {

namespace {

// Saves take milliseconds: trying this often finds the lock free soon after
// it is given up.
constexpr std::chrono::milliseconds retry_interval{20};
// A save quicker than this shows nothing; one slower shows the wait cursor,
// and one slower still its progress.
constexpr std::chrono::milliseconds cursor_after{300};
constexpr std::chrono::milliseconds progress_after{1000};
constexpr std::chrono::milliseconds progress_interval{100};

bool is_input(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

// What the save's thread tells the window's: written there, read here.
struct SaveRunner::Shared {
    std::atomic<qint64> copied{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> waiting_for_lock{false};
    // The window goes away: a save waiting for the lock gives up.
    std::atomic<bool> abandoned{false};
    // The other computer whose save the wait is for, when it is one.
    QMutex holder_mutex;
    QString holder;
};

class SaveRunner::Worker final : public QThread {
  public:
    Worker(Attempt attempt, std::chrono::milliseconds wait, std::shared_ptr<Shared> shared)
        : attempt_(std::move(attempt)), wait_(wait), shared_(std::move(shared)) {}
    StorageStatus outcome;

  protected:
    void run() override {
        const CopyProgress progress = [shared = shared_](qint64 copied, qint64 total) {
            shared->total.store(total, std::memory_order_relaxed);
            shared->copied.store(copied, std::memory_order_relaxed);
            // Copying: the lock is this save's now.
            QMutexLocker locked(&shared->holder_mutex);
            shared->holder.clear();
        };
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            outcome = attempt_(progress);
            if (!outcome || !outcome->in_use || shared_->abandoned ||
                std::chrono::milliseconds(waited.elapsed()) >= wait_)
                return;
            {
                QMutexLocker locked(&shared_->holder_mutex);
                shared_->holder = outcome->held_by;
            }
            shared_->waiting_for_lock = true;
            QThread::msleep(retry_interval.count());
        }
    }

  private:
    Attempt attempt_;
    std::chrono::milliseconds wait_;
    std::shared_ptr<Shared> shared_;
};

SaveRunner::SaveRunner(std::chrono::milliseconds wait) : wait_(wait) {
    progress_timer_.setInterval(progress_interval);
    connect(&progress_timer_, &QTimer::timeout, this, &SaveRunner::show_progress);
}

SaveRunner::~SaveRunner() {
    if (worker_) {
        shared_->abandoned = true;
        worker_->wait();
    }
    hold_input(false);
}

void SaveRunner::run(Attempt attempt, Finished finished) {
    if (busy_)
        return;
    busy_ = true;
    lock_wait_told_ = false;
    finished_ = std::move(finished);
    shared_ = std::make_shared<Shared>();
    hold_input(true);
    emit busy_changed(true);
    running_.start();
    progress_timer_.start();
    worker_ = std::make_unique<Worker>(std::move(attempt), wait_, shared_);
    connect(worker_.get(), &QThread::finished, this, &SaveRunner::done);
    worker_->start();
}

void SaveRunner::show_progress() {
    const std::chrono::milliseconds running(running_.elapsed());
    const bool waiting = shared_->waiting_for_lock;
    if (waiting && !lock_wait_told_) {
        lock_wait_told_ = true;
        emit waiting_for_lock();
    }
    if (!cursor_set_ && (waiting || running >= cursor_after)) {
        cursor_set_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!window_)
        return;
    QString holder;
    if (waiting) {
        QMutexLocker locked(&shared_->holder_mutex);
        holder = shared_->holder;
    }
    // Another computer's save may take a while: the operator sees whose.
    if (!holder.isEmpty()) {
        show_panel();
        panel_->show_waiting(waiting_for_computer_text(holder));
        return;
    }
    const qint64 total = shared_->total.load(std::memory_order_relaxed);
    if (running < progress_after || total <= 0)
        return;
    show_panel();
    panel_->set_progress(shared_->copied.load(std::memory_order_relaxed), total);
}

void SaveRunner::show_panel() {
    if (panel_)
        return;
    panel_ = new SaveProgressPanel(*window_->window());
    panel_->show();
}

void SaveRunner::done() {
    worker_->wait();
    const StorageStatus status = worker_->outcome;
    worker_.reset();
    progress_timer_.stop();
    delete panel_;
    if (cursor_set_) {
        cursor_set_ = false;
        QApplication::restoreOverrideCursor();
    }
    hold_input(false);
    // The operator is told before anything held meanwhile goes ahead; the
    // handler may start the next save, or end the program.
    const Finished finished = std::exchange(finished_, {});
    busy_ = false;
    emit busy_changed(false);
    if (finished)
        finished(status);
    if (busy_)
        return; // the next save holds the closes in turn
    const auto held = std::exchange(closes_held_, {});
    for (const QPointer<QWidget>& window : held) {
        if (window)
            window->close();
    }
}

void SaveRunner::finish() {
    // The loop ends once done() has returned, the operator told; a save
    // that the handler started then is waited for in turn.
    QEventLoop loop;
    connect(this, &SaveRunner::busy_changed, &loop, [&loop](bool busy) {
        if (!busy)
            loop.quit();
    });
    while (busy_)
        loop.exec();
}

void SaveRunner::hold_input(bool hold) {
    if (hold)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool SaveRunner::eventFilter(QObject* watched, QEvent* event) {
    // Only the program's widgets wait; Qt's internal objects go on as usual.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    const Qt::WindowType kind = widget->windowType();
    if (event->type() == QEvent::Close && (kind == Qt::Window || kind == Qt::Dialog)) {
        if (!closes_held_.contains(widget))
            closes_held_ << widget;
        event->ignore();
        return true;
    }
    if (is_input(event->type())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace varnelo
