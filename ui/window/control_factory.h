// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/window/control_table.h"

#include <QColor>

class QWidget;

namespace varnelo {

// The desktop theme's button face: the back colour of the window's labels
// that have no colour of their own.
QColor button_face();

// Makes one control of the window as the table describes it, in `parent`.
// Position, font and accessible name are the caller's.
QWidget* make_control(const ControlDefinition& definition, QWidget* parent);

} // namespace varnelo
