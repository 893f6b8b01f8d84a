// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/tolerance_limits.h"
#include "core/tolerance/tolerance_verdict.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace varnelo {

// The tolerance in one canonical form, which read_tolerance reads back to
// the same limits: the ISO class as read ("H7", "js6"), or the upper and the
// lower deviation in millimetres, signed, upper first ("+0.021/0",
// "-0.009/-0.025"; "±0.01" becomes "+0.01/-0.01"). ASCII only.
QString tolerance_text(const ToleranceLimits& limits);

// How many decimals the limits, the deviation and the distance are written
// with beside a diameter rounded to `decimal_places` (the window's list, as
// typed): that many when it is a whole number from 0 to 9, else none; more
// wherever the nominal size or a limit has finer digits (js6's half
// micrometres), so that a limit is never written rounded.
int tolerance_places(const ToleranceLimits& limits, QStringView decimal_places);

// `length` in millimetres with exactly max(`places`, its own decimals)
// decimals: "20.000", "10.0045".
QString fixed_length_text(Nanometres length, int places);

// What the window's verdict strip shows for the diameter on display.
struct ToleranceView {
    // None while no diameter is shown (or it is not a number).
    std::optional<DiameterVerdict> verdict;
    // "合格", "上限超え", "下限割れ"; empty without a verdict.
    QString verdict_text;
    // "φ20 H7", "φ20 +0.021/0".
    QString tolerance;
    // "20.000～20.021": lower～upper.
    QString limits;
    // "+0.017": the diameter less the nominal size; empty without a verdict.
    QString deviation;
    // "上限まで 0.004" (within, to the nearer limit; the upper one where both
    // are as near), "上限を 0.002 超え", "下限を 0.002 割れ"; empty without a
    // verdict.
    QString distance;
    // Why there is no verdict although a diameter is shown: the decimal
    // places too coarse for the limits, in a few words and in full; empty
    // otherwise.
    QString no_verdict_hint, no_verdict_reason;
};

// The decimals a diameter needs for a verdict on it as shown: those of the
// finer limit (3 for 20.000～20.021). Rounded coarser, a diameter far
// outside could show as a limit itself: at 0 places 20.4 shows as 20,
// within 20.000～20.021.
int verdict_places(const ToleranceLimits& limits);

// Why a diameter shown with `decimal_places` is not judged against
// `limits`, or nothing when it can be.
std::optional<QString> too_coarse_for_verdict(const ToleranceLimits& limits,
                                              QStringView decimal_places);

// Judges `displayed_diameter`, the diameter as the window shows it,
// rounded to `decimal_places`; no verdict where those are too coarse.
ToleranceView view_tolerance(const ToleranceLimits& limits, QStringView displayed_diameter,
                             QStringView decimal_places);

// The line a record carries at its end when a tolerance is set, fields
// split by tabs as in the report above it:
//   公差判定	呼び寸法:20	公差:H7	下限:20.000	上限:20.021	判定:合格
// "判定:なし" when no diameter is shown, "判定:判定不可" when the decimal
// places are too coarse for a verdict. Every character is in code page 932.
QString tolerance_record_line(const ToleranceLimits& limits, QStringView displayed_diameter,
                              QStringView decimal_places);

} // namespace varnelo
