/*
 * Hands out fonts of one fixed family name. The first request registers a list of substitute
 * families for that name, so that text still renders with an installed substitute where the family
 * itself is missing.
 */
#include "ui/japanese_font.h"

#include <QStringList>

namespace varnelo {

namespace {

const QString gothic_family = QStringLiteral("ＭＳ Ｐゴシック");

void register_substitutes_once() {
    static const bool registered = [] {
        QFont::insertSubstitutions(
            gothic_family, {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                            QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
        return true;
    }();
    (void)registered;
}

} // namespace

QFont gothic_font(qreal point_size, bool bold) {
    register_substitutes_once();
    QFont font(gothic_family);
    font.setPointSizeF(point_size);
    font.setBold(bold);
    return font;
}

} // namespace varnelo
