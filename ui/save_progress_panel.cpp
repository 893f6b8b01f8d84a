// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/save_progress_panel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace varnelo {

namespace {

// Progress is counted in thousandths, so the bar moves smoothly whatever the byte count.
constexpr int bar_steps = 1000;

} // namespace

// The shift is a truncating division by 1024 or 1024²: a total of 3.5 MiB with 1.5 MiB copied
// reads "1 / 3 MiB".
QString copied_bytes_text(qint64 copied, qint64 total) {
    // Below a mebibyte the MiB would both read 0.
    const bool small = total < (qint64(1) << 20);
    const int shift = small ? 10 : 20;
    const QString unit = small ? QStringLiteral("KiB") : QStringLiteral("MiB");
    return QStringLiteral("%1 / %2 %3").arg(copied >> shift).arg(total >> shift).arg(unit);
}

// It is a child of the window, watches its resizes to stay centred, and is raised above the
// window's other children.
SaveProgressPanel::SaveProgressPanel(QWidget& window) : QFrame(&window) {
    setObjectName(QStringLiteral("save_progress"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    text_ = new QLabel(QStringLiteral("記録ファイルに保存しています…"), this);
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

// A total of at least 1 prevents division by zero, and the clamp keeps the value within 0–1000:
// 250 of 1000 bytes gives 250.
void SaveProgressPanel::set_progress(qint64 copied, qint64 total) {
    total = std::max<qint64>(total, 1);
    copied = std::clamp<qint64>(copied, 0, total);
    bar_->setValue(int(copied * bar_steps / total));
    const QString bytes = copied_bytes_text(copied, total);
    bar_->setFormat(bytes);
    bar_->setAccessibleDescription(bytes);
}

// The event is passed on, so the window still handles its own resize.
bool SaveProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

// Three quarters of the window's width, never narrower than the panel needs nor larger than the
// window, centred: an 800 px wide window gives a 600 px panel.
void SaveProgressPanel::place() {
    const QWidget* window = parentWidget();
    const QSize wanted = sizeHint().expandedTo(QSize(window->width() * 3 / 4, 0));
    const QSize size = wanted.boundedTo(window->size());
    setGeometry(
        QRect(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2),
              size));
}

} // namespace varnelo
