// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Any seven input texts, mode and decimal places: the calculation never
// crashes, and a result it shows is always a finite number that reads back.
#include "core/circle_calc.h"
#include "core/numeric_text.h"
#include "fuzz_input.h"

#include <cmath>
#include <cstdlib>

using namespace varnelo;

namespace {

void require_number_text(const QString& text) {
    const auto value = parse_numeric_text(text);
    require(value.has_value() && std::isfinite(*value));
    require(!text.contains(u'n') && !text.contains(u'i')); // no "nan", no "inf"
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool shown = data[0] & 1;
    const auto f = fuzz_fields(data + 1, size - 1, 9);
    MeasurementInput in;
    QString* texts[] = {&in.x1,           &in.y1,   &in.x2,
                        &in.y2,           &in.x3,   &in.y3,
                        &in.tip_diameter, &in.mode, &in.decimal_places};
    for (int i = 0; i < 9; ++i)
        *texts[i] = QString::fromUtf8(f[i]);

    const CalculationOutcome outcome = compute_circle(in);
    if (outcome.kind != CalculationOutcome::Kind::computed) {
        require(!outcome.message.prompt.isEmpty());
        return 0;
    }
    // Only the two modes are ever computed.
    require(in.mode == inner_diameter_mode() || in.mode == outer_diameter_mode());
    const CircleResult& r = outcome.result;
    for (double v : {r.cx, r.cy, r.dia, r.ox, r.oy})
        require(std::isfinite(v));

    const RoundingOutcome rounded = round_and_report(in, r, shown);
    require(!(rounded.display && rounded.failure));
    if (rounded.display) {
        const ResultDisplay& d = *rounded.display;
        for (const QString* t : {&d.centre_x, &d.centre_y, &d.diameter, &d.offset_x, &d.offset_y})
            require_number_text(*t);
        require(d.report.count(QStringLiteral("\r\n")) >= (shown ? 6 : 5));
        require(d.report.contains(QStringLiteral("直径:") + d.diameter));
        require(d.offsets_visible == shown);
    } else if (!rounded.failure) {
        require(!parse_numeric_text(in.decimal_places));
    }
    return 0;
}
