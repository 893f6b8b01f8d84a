// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace varnelo {

// The window's Japanese proportional gothic face. Where it is not installed,
// font substitutions let a similar installed face (IPA P Gothic on Debian)
// stand in under the same name.
QFont gothic_font(qreal point_size, bool bold = false);

} // namespace varnelo
