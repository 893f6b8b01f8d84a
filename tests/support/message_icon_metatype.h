// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Lets a message box's icon be a column of a data-driven test.

#include "core/message.h"

#include <QMetaType>

Q_DECLARE_METATYPE(varnelo::MessageIcon)
