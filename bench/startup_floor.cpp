// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The least a Japanese window of this size can cost: one label with a
// Japanese text in the 36-point gothic face, shown and painted once.
#include "ui/common/japanese_font.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.resize(473, 761);
    QLabel label(QStringLiteral("中心計算結果 26.003"), &window);
    label.setFont(varnelo::gothic_font(36));
    label.setGeometry(72, 200, 400, 65);
    QuitAfterFirstPaint quit(&window);
    window.show();
    return app.exec();
}
