#pragma once

#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstring>

// Switches the process to German number formatting, where printf writes
// "1,5"; results must not change with it.
inline void enter_comma_decimal_locale() {
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
             "the de_DE.UTF-8 locale is missing; script/bootstrap generates it");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    QCOMPARE(buffer, "1,5");
}
