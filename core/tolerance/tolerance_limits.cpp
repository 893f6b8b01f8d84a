// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tolerance/tolerance_limits.h"

#include "core/tolerance/iso_tolerance.h"

#include <optional>

namespace varnelo {

namespace {

// Full-width forms to ASCII (NFKC), and the typographic minus that a
// drawing or a copied table may carry to the hyphen-minus.
QString folded(QStringView text) {
    // NFKC turns full-width digits, letters, signs and the full-width slash into ASCII, so
    // "＋０．０２１／０" reads as "+0.021/0". The typographic minus U+2212 has no compatibility form, so
    // it needs its own replacement.
    QString plain = text.toString().normalized(QString::NormalizationForm_KC);
    plain.replace(QChar(0x2212), u'-');
    return plain.trimmed();
}

ToleranceRefusal refused(const QString& reason) {
    return ToleranceRefusal{reason};
}

// One size or deviation exactly, or the reason it cannot be used.
std::variant<Nanometres, ToleranceRefusal> exact_value(const QString& text, const QString& typed,
                                                       const QString& what) {
    // The checks run in order: not a number, then too large, then finer than a nanometre. Digits
    // past the sixth decimal are refused rather than rounded, so a limit never differs from what
    // was typed.
    const std::optional<LengthReading> reading = read_length(text);
    if (!reading)
        return refused(QStringLiteral("%1「%2」を数値として読み取れません。").arg(what, typed));
    if (reading->too_large)
        return refused(QStringLiteral("%1「%2」が大きすぎます。").arg(what, typed));
    if (reading->finer)
        return refused(QStringLiteral("%1「%2」は小数点以下6桁（1 nm）までで入力してください。")
                           .arg(what, typed));
    // Neither `finer` nor `too_large` is set here, so `floor` is the value exactly.
    return reading->floor;
}

// The word is built once, on the first call, and every message that names the tolerance shares it.
const QString& tolerance_word() {
    static const QString word = QStringLiteral("公差");
    return word;
}

std::variant<ToleranceLimits, ToleranceRefusal>
iso_limits(Nanometres nominal, const QString& text, QStringView typed_nominal, QStringView typed) {
    // The folded text is looked up, so "Ｈ７" finds H7. The messages below quote `typed`, the
    // operator's own text.
    const auto found = iso_deviations(text, nominal);
    if (const auto* failure = std::get_if<IsoLookupFailure>(&found)) {
        if (*failure == IsoLookupFailure::unknown_class)
            return refused(
                QStringLiteral("公差クラス「%1」には対応していません。\n"
                               "穴は F G H JS K M N P、軸は f g h js k m n p に等級 5～11 "
                               "を付けて入力してください（例: H7、g6、js6）。")
                    .arg(typed));
        if (*failure == IsoLookupFailure::class_not_given_for_size)
            return refused(QStringLiteral("公差クラス「%1」は呼び寸法 1 mm 以下には規定されて"
                                          "いません（呼び寸法「%2」）。")
                               .arg(typed, typed_nominal));
        // After the two checks above, the failure left is `size_outside_table`, as for a nominal
        // size of 600 mm.
        return refused(QStringLiteral("呼び寸法「%1」は公差クラス「%2」の表の範囲外です"
                                      "（0 mm を超え 500 mm 以下）。")
                           .arg(typed_nominal, typed));
    }
    const IsoDeviations& deviations = std::get<IsoDeviations>(found);
    // The class is kept as folded text, so tolerance_text writes ASCII "H7" back even when it was
    // typed full-width.
    return ToleranceLimits{nominal, deviations.upper, deviations.lower, text, deviations.hole};
}

// "±0.01", "+-0.01": the same deviation up and down.
std::optional<QString> symmetric_deviation(const QString& text) {
    // After "±" or "+-" a second sign ("±-0.01") gives nothing. The text then falls through to the
    // slash parser, which refuses it for having no slash.
    for (const QString& sign : {QStringLiteral("±"), QStringLiteral("+-")}) {
        if (text.startsWith(sign)) {
            const QString rest = text.mid(sign.size()).trimmed();
            if (rest.startsWith(u'+') || rest.startsWith(u'-'))
                return std::nullopt;
            return rest;
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<ToleranceLimits, ToleranceRefusal> read_tolerance(QStringView nominal,
                                                               QStringView tolerance) {
    // Nothing typed is asked for, not quoted back as an empty 「」.
    if (folded(nominal).isEmpty())
        return refused(QStringLiteral("呼び寸法を入力してください（例: 20）。"));
    if (folded(tolerance).isEmpty())
        return refused(
            QStringLiteral("%1を入力してください（例: H7、+0.021/0）。").arg(tolerance_word()));
    const auto nominal_value =
        exact_value(folded(nominal), nominal.toString(), QStringLiteral("呼び寸法"));
    if (const auto* refusal = std::get_if<ToleranceRefusal>(&nominal_value))
        return *refusal;
    const Nanometres size = std::get<Nanometres>(nominal_value);
    // A zero or negative nominal size is refused here for numeric deviations too, not only for ISO
    // classes.
    if (size <= 0)
        return refused(
            QStringLiteral("呼び寸法「%1」は 0 より大きい値にしてください。").arg(nominal));

    const QString text = folded(tolerance);
    const QString typed = tolerance.toString();
    // A leading letter ("H7", "js6") means a tolerance class. A digit, a sign or "±" goes on to
    // deviation parsing.
    if (!text.isEmpty() && text.front().isLetter())
        return iso_limits(size, text, nominal, typed);

    QString upper_text, lower_text;
    if (const std::optional<QString> both = symmetric_deviation(text)) {
        upper_text = *both;
        // "±0.01" gives an upper of "0.01" and a lower of "-0.01". symmetric_deviation has already
        // refused a second sign, so "--" cannot arise.
        lower_text = u'-' + *both;
    } else {
        const qsizetype slash = text.indexOf(u'/');
        // Exactly one slash is required. "0.021" (none) and "+0.021/0/0" (two) are both refused.
        if (slash < 0 || text.indexOf(u'/', slash + 1) >= 0)
            return refused(QStringLiteral("%1「%2」を読み取れません。\n"
                                          "「+0.021/0」「-0.009/-0.025」「±0.01」のように"
                                          "上の許容差/下の許容差で、または「H7」のように"
                                          "公差クラスで入力してください。")
                               .arg(tolerance_word(), typed));
        upper_text = text.left(slash).trimmed();
        lower_text = text.mid(slash + 1).trimmed();
    }
    const auto upper = exact_value(upper_text, typed, tolerance_word());
    if (const auto* refusal = std::get_if<ToleranceRefusal>(&upper))
        return *refusal;
    // The upper deviation is read first, so when both are bad the operator is told about the upper
    // one.
    const auto lower = exact_value(lower_text, typed, tolerance_word());
    if (const auto* refusal = std::get_if<ToleranceRefusal>(&lower))
        return *refusal;
    ToleranceLimits limits{
        size, std::get<Nanometres>(upper), std::get<Nanometres>(lower), {}, false};
    // Equal deviations, a zero-width tolerance, pass. "0/+0.021" gives a lower of 0.021 over an
    // upper of 0 and is refused, not swapped.
    if (limits.lower_deviation > limits.upper_deviation)
        return refused(QStringLiteral("%1「%2」の下の許容差（%3）が上の許容差（%4）を"
                                      "上回っています。上の許容差/下の許容差の順に入力して"
                                      "ください。")
                           .arg(tolerance_word(), typed, millimetre_text(limits.lower_deviation),
                                millimetre_text(limits.upper_deviation)));
    return limits;
}

} // namespace varnelo
