// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/locked_save.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace varnelo {

namespace {

// Saves take milliseconds: trying this often finds the lock free soon after
// it is given up, at no cost to the window.
constexpr std::chrono::milliseconds retry_interval{20};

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
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

LockedSave::LockedSave(QWidget& window, std::chrono::milliseconds wait)
    : window_(&window), wait_(wait) {
    retry_.setInterval(retry_interval);
    connect(&retry_, &QTimer::timeout, this, &LockedSave::try_once);
}

LockedSave::~LockedSave() {
    set_waiting(false);
}

void LockedSave::run(Attempt attempt, Finished finished) {
    if (waiting())
        return;
    attempt_ = std::move(attempt);
    finished_ = std::move(finished);
    waited_.start();
    try_once();
}

void LockedSave::try_once() {
    StorageStatus status = attempt_();
    if (status && status->in_use && std::chrono::milliseconds(waited_.elapsed()) < wait_) {
        set_waiting(true);
        return;
    }
    set_waiting(false);
    // The handler may start the next save (or end the program): hand it
    // over last, with nothing of this one left behind.
    const Finished finished = std::exchange(finished_, {});
    attempt_ = {};
    finished(status);
}

void LockedSave::set_waiting(bool waiting) {
    if (waiting == retry_.isActive())
        return;
    if (waiting) {
        retry_.start();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
    } else {
        retry_.stop();
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    emit waiting_changed(waiting);
}

bool LockedSave::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own input waits; other applications' windows (none
    // today) and Qt's internal objects go on as usual.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && window_ && (widget == window_ || window_->isAncestorOf(widget)) &&
        is_input(event->type())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace varnelo
