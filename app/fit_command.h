// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

namespace varnelo {

// `varnelo --fit FILE [--json] [--points] [--mode M] [--tip D] [--places N]
// [--nominal N --tolerance T]`: reads the points of FILE ("-": standard
// input) in the formats a paste takes, and prints the fit's report as UTF-8
// text, or as JSON. A refusal or a usage error goes to standard error.
// Returns the exit status: 0 done (within the tolerance, if one was given),
// 1 refused (points, options, tolerance or files), 2 a usage error, 3 done
// but a diameter outside the tolerance. `arguments` are those after the
// program name.
int run_fit_command(const QStringList& arguments, bool japanese);

// Whether the arguments ask for a fit: --fit, or one of its options
// (--json, --points, --mode, --tip, --places, --nominal, --tolerance), which
// without --fit is a usage error.
bool asks_for_fit(int argc, const char* const* argv);

// The lines that --help adds for --fit.
QString fit_help_text(bool japanese);

} // namespace varnelo
