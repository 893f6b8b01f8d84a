/*
 * Sets the style and default font through QApplication's static setters, so widgets created
 * afterwards pick them up.
 */
#include "ui/application_setup.h"

#include "ui/japanese_font.h"

#include <QApplication>
#include <QStyleFactory>

namespace varnelo {

void configure_application() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(gothic_font(9));
}

} // namespace varnelo
