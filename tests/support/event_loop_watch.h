// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QTimer>

// Measures how long the event loop went without turning while it was
// watched: a 10 ms timer notes the longest gap between two of its ticks.
// Work that blocks the loop shows as a gap as long as the block; on a loaded
// machine the scheduler alone delays a tick now and then, so callers repeat a
// measurement that fails (`attempts`) before they call it a block.
class EventLoopWatch {
  public:
    static constexpr int attempts = 3;
    static constexpr qint64 allowed_gap_ms = 100;

    EventLoopWatch() {
        QObject::connect(&ticks_, &QTimer::timeout,
                         [this] { longest_ms_ = qMax(longest_ms_, since_tick_.restart()); });
    }
    void start() {
        longest_ms_ = 0;
        since_tick_.start();
        ticks_.start(10);
    }
    // The longest gap since start().
    qint64 stop() {
        ticks_.stop();
        return qMax(longest_ms_, since_tick_.elapsed());
    }

  private:
    QTimer ticks_;
    QElapsedTimer since_tick_;
    qint64 longest_ms_ = 0;
};
