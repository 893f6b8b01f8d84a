// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDateTime>

// The moments test saves are stamped with, so that expected files can be
// written out byte for byte: "2026/12/12 9:05:07" and, for a second save,
// "2026/12/13 14:30:00".
inline const QDateTime save_time(QDate(2026, 12, 12), QTime(9, 5, 7));
inline const QDateTime later_save_time(QDate(2026, 12, 13), QTime(14, 30, 0));
