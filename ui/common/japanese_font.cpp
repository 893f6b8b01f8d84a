// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/japanese_font.h"

#include <QStringList>

namespace varnelo {

namespace {

const QString gothic_family = QStringLiteral("ＭＳ Ｐゴシック");

void register_substitutes_once() {
    static const bool registered = [] {
        // Windows knows the face by its English name outside Japanese
        // locales, and may lack it (optional font features on newer Windows):
        // its UI gothics stand in. On Linux, and under Wine, which sees the
        // host's fonts, the IPA and other free Japanese gothics do.
        QFont::insertSubstitutions(
            gothic_family, {QStringLiteral("MS PGothic"), QStringLiteral("Yu Gothic UI"),
                            QStringLiteral("Meiryo UI"), QStringLiteral("IPAPGothic"),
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
