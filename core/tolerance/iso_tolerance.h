// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/exact_length.h"

#include <QStringView>

#include <variant>

namespace varnelo {

// The limit deviations of an ISO 286 tolerance class at a nominal size.
struct IsoDeviations {
    Nanometres upper = 0, lower = 0;
    bool hole = false; // a capital letter: F, G, H, JS, K, M, N, P
};

enum class IsoLookupFailure {
    // Not one of the letters F G H JS K M N P, f g h js k m n p followed by
    // a grade from 5 to 11.
    unknown_class,
    // Not over 0 up to and including 500 mm.
    size_outside_table,
    // A class the standard does not give for that size: N9 to N11 up to 1 mm.
    class_not_given_for_size,
};

// `tolerance_class` as written on a drawing: "H7", "g6", "js6", "JS9".
std::variant<IsoDeviations, IsoLookupFailure> iso_deviations(QStringView tolerance_class,
                                                             Nanometres nominal);

} // namespace varnelo
