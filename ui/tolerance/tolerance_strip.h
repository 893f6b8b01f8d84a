// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/three_point_spread.h"
#include "core/tolerance/tolerance_report.h"

#include <QColor>
#include <QFrame>
#include <optional>

class QLabel;

namespace varnelo {

// The verdict strip below the window's results, shown while a tolerance is
// set: the verdict in words on a colour of its own (合格 on green, 上限超え
// on red, 下限割れ on amber, each with dark text, whatever the desktop
// theme; the words alone tell it), the tolerance and its limits, the
// diameter's deviation from the nominal size and how far inside or outside
// the nearer limit it lies, and, for three points on less than half the
// circle, that they are and how far one micrometre at one point can move
// the diameter. Without a diameter shown, the verdict is empty on the
// theme's own colours.
//
// Its labels' objectNames, for tests: tolerance_verdict, tolerance_limits,
// tolerance_deviation, tolerance_arc.
class ToleranceStrip final : public QFrame {
    Q_OBJECT
  public:
    explicit ToleranceStrip(QWidget* parent);

    void show_view(const ToleranceView& view, const std::optional<ThreePointSpread>& spread);

    // The verdict's fixed back colour; none: the theme's.
    static std::optional<QColor> verdict_colour(std::optional<Verdict> verdict);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void paint_verdict();

    std::optional<Verdict> verdict_;
    QLabel* verdict_label_ = nullptr;
    QLabel* limits_ = nullptr;
    QLabel* deviation_ = nullptr;
    QLabel* arc_ = nullptr;
};

// The text the strip shows for three points on less than half the circle;
// empty for any other spread.
QString short_arc_text(const std::optional<ThreePointSpread>& spread);

} // namespace varnelo
