// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace varnelo {

// How far a long save has come, shown over the middle of the window it
// belongs to: a bar, and the bytes copied of how many. It takes no focus and
// changes nothing of the window beneath; it goes when the save ends.
class SaveProgressPanel final : public QFrame {
    Q_OBJECT
  public:
    explicit SaveProgressPanel(QWidget& window);
    void set_progress(qint64 copied, qint64 total);
    // Waiting for someone else's save: `text` says whose, the bar only that
    // the program is at work.
    void show_waiting(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

// "512 / 1024 MiB": whole units, the same unit for both.
QString copied_bytes_text(qint64 copied, qint64 total);

} // namespace varnelo
