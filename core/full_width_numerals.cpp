// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/full_width_numerals.h"

#include <algorithm>

namespace varnelo {

namespace {

// Maps one UTF-16 unit to its ASCII form, returning any other unit unchanged, which is how callers
// tell that folding is needed.
char16_t ascii_form(char16_t c) {
    // Full-width digits run in the same order as ASCII ones, so the offset carries over: '７' minus
    // '０' is 7, giving '7'.
    if (c >= u'０' && c <= u'９')
        return char16_t(u'0' + (c - u'０'));
    switch (c) {
    case u'＋':
        return u'+';
    case u'－':
        return u'-';
    case u'．':
        return u'.';
    case u'Ｅ':
        return u'E';
    case u'ｅ':
        return u'e';
    case u'\u3000': // ideographic space
        return u' ';
    default:
        return c;
    }
}

} // namespace

std::optional<QString> fold_full_width_numerals(QStringView text) {
    const auto needs_folding = [](QChar c) { return ascii_form(c.unicode()) != c.unicode(); };
    // Nothing lets the caller read the original view without allocating a copy.
    if (std::none_of(text.begin(), text.end(), needs_folding))
        return std::nullopt;
    // Each unit folds to exactly one unit, so the sizes match and transform writes every
    // uninitialised unit.
    QString folded(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), folded.begin(),
                   [](QChar c) { return QChar(ascii_form(c.unicode())); });
    return folded;
}

} // namespace varnelo
