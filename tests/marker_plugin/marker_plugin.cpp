// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// An image format plugin that only tells that it was loaded (see
// marker_file.h). It claims the "png" format, which the program's icon is
// read in once the application object is built, and handles nothing.
#include "marker_file.h"

#include <QImageIOPlugin>

class MarkerPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "marker_plugin.json")
  public:
    MarkerPlugin() { leave_marker("image format"); }
    Capabilities capabilities(QIODevice*, const QByteArray&) const override { return {}; }
    QImageIOHandler* create(QIODevice*, const QByteArray&) const override { return nullptr; }
};

#include "marker_plugin.moc"
