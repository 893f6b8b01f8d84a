// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/this_system.h"

#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstring>

// Switches the process to German number formatting, where printf writes
// "1,5"; results must not change with it.
inline void enter_comma_decimal_locale() {
    if constexpr (varnelo::built_for_windows) {
        QVERIFY2(std::setlocale(LC_ALL, "German_Germany.1252") != nullptr,
                 "the C runtime does not know the German locale");
    } else {
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
                 "the de_DE.UTF-8 locale is missing; script/bootstrap generates it");
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    QCOMPARE(buffer, "1,5");
}
