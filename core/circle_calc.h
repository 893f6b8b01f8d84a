// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/message.h"

#include <QString>
#include <optional>
#include <utility>

namespace varnelo {

// The texts one calculation reads, exactly as typed: the six coordinates,
// the tip diameter, the measurement mode and the decimal places.
struct MeasurementInput {
    QString x1, y1, x2, y2, x3, y3;
    QString tip_diameter;
    QString mode;
    QString decimal_places;
};

// Centre, tip-corrected diameter and the offsets of point 3 from the centre.
struct CircleResult {
    double cx = 0, cy = 0, dia = 0, ox = 0, oy = 0;
};

struct CalculationOutcome {
    enum class Kind {
        // x1..y3 has an empty text; the caller shows the message and then
        // still applies the offset visibility.
        missing_input,
        // A check failed or the arithmetic could not give a finite circle;
        // the caller shows the message and changes nothing else.
        rejected,
        // `result` holds the unrounded circle.
        computed,
    };
    Kind kind = Kind::rejected;
    Message message;
    CircleResult result;
    // True when the texts passed every check but the points do not define a
    // circle (on one line, two coincident) or a value overflowed. During
    // start-up such a calculation is abandoned without a message.
    bool arithmetic_failure = false;
};

// What the window shows after a calculation that reached its end.
struct ResultDisplay {
    QString centre_x, centre_y, diameter, offset_x, offset_y;
    QString report; // lines joined by CR LF
    bool offsets_visible = false;
};

// Outcome of rounding and composing:
//  - `display` set: apply it;
//  - `failure` set: the decimal places overflow the rounding (400, -400);
//    show the message and change nothing else;
//  - neither set: the decimal-places text is not numeric; change nothing and
//    show nothing.
struct RoundingOutcome {
    std::optional<ResultDisplay> display;
    std::optional<Message> failure;
};

// The offset toggle's caption that means "offsets shown".
inline const QString& offsets_shown_caption() {
    static const QString caption = QStringLiteral("新x3y3座標非表示");
    return caption;
}
// The offset toggle's caption that means "offsets hidden".
inline const QString& offsets_hidden_caption() {
    static const QString caption = QStringLiteral("新x3y3座標表示");
    return caption;
}
// The offsets are shown exactly when the toggle reads offsets_shown_caption();
// every other caption, the design-time capital "X3Y3" one included, hides them.
inline bool offsets_shown(const QString& toggle_caption) {
    return toggle_caption == offsets_shown_caption();
}

// The two measurement modes: a bore adds the tip diameter, a shaft
// subtracts it. The calculation refuses every other mode text.
inline const QString& inner_diameter_mode() {
    static const QString mode = QStringLiteral("内径計測");
    return mode;
}
inline const QString& outer_diameter_mode() {
    static const QString mode = QStringLiteral("外径計測");
    return mode;
}

// The tip diameter and the decimal places of a first start, in
// inner_diameter_mode(): the settings file written then holds them, and
// --fit takes them when not told otherwise.
inline const QString& default_tip_diameter() {
    static const QString tip = QStringLiteral("6");
    return tip;
}
inline const QString& default_decimal_places() {
    static const QString places = QStringLiteral("3");
    return places;
}

// The message for a mode text that is neither of the two; none for those.
std::optional<Message> unknown_mode_message(const QString& mode);

CalculationOutcome compute_circle(const MeasurementInput& input);

// The centre of the circle through three points as compute_circle finds it:
// its choice of chords and its order of operations, to the last bit. Empty
// when no chord pair can be chosen (y1, y2 and y3 equal as numbers).
std::optional<std::pair<double, double>> three_point_centre(double x1, double y1, double x2,
                                                            double y2, double x3, double y3);

RoundingOutcome round_and_report(const MeasurementInput& input, const CircleResult& unrounded,
                                 bool shown);

} // namespace varnelo
