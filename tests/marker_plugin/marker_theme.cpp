// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// A platform theme plugin that only tells that it was loaded (see
// marker_file.h): with QT_QPA_PLATFORMTHEME=varnelo-marker Qt loads it while
// the application object is being built. It is no theme (Qt finds no theme
// in it and goes on without), so it needs none of Qt's private headers.
#include "marker_file.h"

#include <QObject>

class MarkerTheme : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE
                          "marker_theme.json")
  public:
    MarkerTheme() { leave_marker("platform theme"); }
};

#include "marker_theme.moc"
