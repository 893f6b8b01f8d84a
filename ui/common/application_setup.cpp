// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/application_setup.h"

#include "ui/common/japanese_font.h"
#include "ui/common/key_repeat_guard.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace varnelo {

namespace {

// Qt's own catalogue from the system's translations; without it (Qt's
// translations not installed) Qt's texts stay English and nothing else
// changes.
void load_japanese_qt_texts() {
    auto* qt_texts = new QTranslator(QCoreApplication::instance());
    // A static build for Windows carries the catalogue inside the program.
    if (qt_texts->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qt_texts->load(QStringLiteral(":/translations/qtbase_ja.qm")))
        QCoreApplication::installTranslator(qt_texts);
    else
        delete qt_texts;
}

QIcon application_icon() {
    QIcon icon;
    for (const char* size : {"48", "256"})
        icon.addFile(QStringLiteral(":/icons/%1/" VARNELO_APP_ID ".png").arg(QLatin1String(size)));
    return icon;
}

} // namespace

void configure_application() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(gothic_font(9));
    load_japanese_qt_texts();
    QGuiApplication::setDesktopFileName(QStringLiteral(VARNELO_APP_ID));
    QApplication::setWindowIcon(application_icon());
    guard_against_key_repeat();
}

} // namespace varnelo
