// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// One calculation as the window runs it: the checks, the circle, the
// rounding and the report. The floor is the least any display of the result
// needs: turning the five rounded values into text.
#include "core/circle_calc.h"
#include "core/numeric_text.h"

#include <benchmark/benchmark.h>

using namespace varnelo;

namespace {

const MeasurementInput typical{
    QStringLiteral("10.012"), QStringLiteral("0.004"),    QStringLiteral("-0.017"),
    QStringLiteral("-9.988"), QStringLiteral("-9.991"),   QStringLiteral("0.021"),
    QStringLiteral("6"),      QStringLiteral("内径計測"), QStringLiteral("3")};

void calculation(benchmark::State& state) {
    for (auto _ : state) {
        const CalculationOutcome outcome = compute_circle(typical);
        RoundingOutcome rounded = round_and_report(typical, outcome.result, true);
        benchmark::DoNotOptimize(rounded);
    }
}
BENCHMARK(calculation);

void floor_five_number_texts(benchmark::State& state) {
    const double values[] = {0.011, 0.013, 26.003, -10.002, 0.008};
    for (auto _ : state) {
        for (double v : values) {
            QString text = number_text(v);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(floor_five_number_texts);

} // namespace

BENCHMARK_MAIN();
