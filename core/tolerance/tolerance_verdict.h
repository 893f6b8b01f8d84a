// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/tolerance_limits.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace varnelo {

enum class Verdict {
    within, // both limits included
    above,  // over the upper limit
    below,  // under the lower limit
};

// "合格", "上限超え", "下限割れ".
QString verdict_text(Verdict verdict);

struct DiameterVerdict {
    Verdict verdict = Verdict::within;
    // The diameter less the nominal size, in millimetres.
    double deviation = 0;
    // Within: the distance to the nearer limit (0 on a limit). Above or
    // below: how far beyond the limit it passed.
    double limit_distance = 0;
};

// Judges a diameter as the operator sees it: the text shown, already rounded
// to the chosen places ("20.021" is within an upper limit of 20.021, whatever
// double it came from). The comparison is exact for any decimal text; the two
// distances are exact differences as the nearest double when the text has at
// most six decimals. Nothing when the text is not a number.
std::optional<DiameterVerdict> judge_diameter(const ToleranceLimits& limits,
                                              QStringView displayed_diameter);

// The same for a rounded value, judged as number_text shows it.
std::optional<DiameterVerdict> judge_diameter(const ToleranceLimits& limits,
                                              double displayed_diameter);

} // namespace varnelo
