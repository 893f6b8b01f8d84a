// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/saving/save_progress_panel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace varnelo {

namespace {

// Progress is counted in thousandths; copied × 1000 stays well within qint64.
constexpr int bar_steps = 1000;

// Shared by the constructor and set_progress, which restores this text after a wait.
QString saving_text() {
    return QStringLiteral("記録ファイルに保存しています…");
}

} // namespace

// The shift truncates: 3.5 MiB total with 1.5 MiB copied reads "1 / 3 MiB".
QString copied_bytes_text(qint64 copied, qint64 total) {
    // Below a mebibyte the MiB would both read 0.
    const bool small = total < (qint64(1) << 20);
    const int shift = small ? 10 : 20;
    const QString unit = small ? QStringLiteral("KiB") : QStringLiteral("MiB");
    return QStringLiteral("%1 / %2 %3").arg(copied >> shift).arg(total >> shift).arg(unit);
}

// A child of the window, centred again on each of its resizes and raised above its other children.
SaveProgressPanel::SaveProgressPanel(QWidget& window) : QFrame(&window) {
    setObjectName(QStringLiteral("save_progress"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    text_ = new QLabel(saving_text(), this);
    // A long waiting text wraps instead of widening the panel past the window.
    text_->setWordWrap(true);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, bar_steps);
    bar_->setAccessibleName(QStringLiteral("保存の進み具合"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    window.installEventFilter(this);
    place();
    raise();
}

// Called on each timer tick, so an unchanged text returns at once. A range of 0 to 0 turns the bar
// into a busy indicator, and the panel is placed again because the new text may wrap to a new
// height.
void SaveProgressPanel::show_waiting(const QString& text) {
    if (text_->text() == text)
        return;
    text_->setText(text);
    bar_->setRange(0, 0);
    bar_->setAccessibleDescription(text);
    place();
}

// A maximum of 0 means show_waiting left the bar busy: copying has begun, so the saving text and
// the real range come back first.
void SaveProgressPanel::set_progress(qint64 copied, qint64 total) {
    if (bar_->maximum() == 0) {
        text_->setText(saving_text());
        bar_->setRange(0, bar_steps);
        place();
    }
    // The clamp keeps the value in 0–1000, and a total of at least 1 avoids dividing by zero.
    total = std::max<qint64>(total, 1);
    copied = std::clamp<qint64>(copied, 0, total);
    bar_->setValue(int(copied * bar_steps / total));
    const QString bytes = copied_bytes_text(copied, total);
    bar_->setFormat(bytes);
    bar_->setAccessibleDescription(bytes);
}

bool SaveProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

// Width is three quarters of the window, at least the size hint, at most the window's size,
// centred both ways.
void SaveProgressPanel::place() {
    const QWidget* window = parentWidget();
    const QSize wanted = sizeHint().expandedTo(QSize(window->width() * 3 / 4, 0));
    const QSize size = wanted.boundedTo(window->size());
    setGeometry(
        QRect(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2),
              size));
}

} // namespace varnelo
