// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window as designed, written down once for every test that checks it:
// each control's name, kind, container, position and size (twips, 15 to a
// pixel), back colour, own font, alignment, design caption, place in the Tab
// order and the name a screen reader speaks. The rows are typed from the
// design's layout table, not taken from the program's own control table, so
// that a changed number there shows up in the tests.

#include <QColor>
#include <QMetaType>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace window_design {

inline const QString window_title = QStringLiteral("Varnelo           Oskamur");
// The form's client area.
inline constexpr QSize form_twips(7095, 11415);
inline constexpr int twips_per_pixel = 15;

inline constexpr QRect pixels(const QRect& twips) {
    return {twips.left() / twips_per_pixel, twips.top() / twips_per_pixel,
            twips.width() / twips_per_pixel, twips.height() / twips_per_pixel};
}
inline constexpr QSize pixels(const QSize& twips) {
    return {twips.width() / twips_per_pixel, twips.height() / twips_per_pixel};
}

enum class Kind {
    label,  // a plain label
    result, // a label that shows a result in a font of its own size
    input,  // a one-line input box
    list,   // an editable drop-down list
    button,
    frame,
    report, // the multi-line report box
};

// A control's own font: 0 points means the window's default.
struct Font {
    qreal points = 0;
    bool bold = false;
};

constexpr int no_tab_stop = -1;

struct Control {
    QString name;
    Kind kind;
    QString container;
    QRect twips; // left, top, width, height
    // Invalid: no colour of its own. A label then shows the system's button
    // face, as the window does; any other control is not checked.
    QColor back;
    Font font;
    bool centred;
    QString caption; // as designed, before any settings are applied
    int tab_index;
    QString spoken; // empty: none, or none written here
};

// The design's colours, as RGB.
inline const QColor light_cyan(192, 255, 255);   // input boxes
inline const QColor light_yellow(255, 255, 192); // the three labels in Frame2
inline const QColor yellow(255, 255, 0);         // result labels
inline const QColor light_orange(255, 224, 192); // point-3 offset labels

// Every control of the window, in the design's order.
inline const std::vector<Control>& controls() {
    const QString window = QStringLiteral("Form1");
    const QString frame = QStringLiteral("Frame2");
    const QColor none;
    const Font window_font;
    const Font input_font{15.75, true};
    const Font result_font{36, false};
    const Font twelve{12, false};
    const bool centred = true;
    const bool left = false;
    const QString empty;
    using K = Kind;
    // clang-format off
    static const std::vector<Control> table{
        {u"Label1"_qs, K::label, window, QRect(960, 120, 3255, 1695), none, window_font, left, u"計測値  X                  Y"_qs, no_tab_stop, empty},
        {u"Label2"_qs, K::label, window, QRect(720, 600, 135, 255), none, window_font, left, u"１"_qs, no_tab_stop, empty},
        {u"Label3"_qs, K::label, window, QRect(720, 1080, 135, 255), none, window_font, left, u"２"_qs, no_tab_stop, empty},
        {u"Label4"_qs, K::label, window, QRect(720, 1680, 135, 255), none, window_font, left, u"３"_qs, no_tab_stop, empty},
        {u"Text1(0)"_qs, K::input, window, QRect(960, 360, 1575, 615), light_cyan, input_font, left, empty, 0, u"計測値 x1"_qs},
        {u"Text1(1)"_qs, K::input, window, QRect(2520, 360, 1575, 615), light_cyan, input_font, left, empty, 1, u"計測値 y1"_qs},
        {u"Text1(2)"_qs, K::input, window, QRect(960, 960, 1575, 615), light_cyan, input_font, left, empty, 2, u"計測値 x2"_qs},
        {u"Text1(3)"_qs, K::input, window, QRect(2520, 960, 1575, 615), light_cyan, input_font, left, empty, 3, u"計測値 y2"_qs},
        {u"Text1(4)"_qs, K::input, window, QRect(960, 1560, 1575, 615), light_cyan, input_font, left, empty, 4, u"計測値 x3"_qs},
        {u"Text1(5)"_qs, K::input, window, QRect(2520, 1560, 1575, 615), light_cyan, input_font, left, empty, 5, u"計測値 y3"_qs},
        {u"Label14"_qs, K::label, window, QRect(4200, 120, 1575, 255), none, window_font, centred, u"接触子直径"_qs, no_tab_stop, empty},
        {u"Text1(6)"_qs, K::input, window, QRect(4560, 360, 1575, 615), light_cyan, input_font, left, u"6"_qs, 6, u"接触子直径"_qs},
        {u"Combo2"_qs, K::list, window, QRect(4560, 1200, 1575, 300), none, window_font, left, u"内径計測"_qs, 12, u"測定モード"_qs},
        {u"Command1"_qs, K::button, window, QRect(840, 2220, 3615, 735), none, window_font, left, u"中心点 XY 半径R 計算実行"_qs, 7, u"中心点 XY 半径R 計算実行"_qs},
        {u"Label8"_qs, K::label, window, QRect(720, 3600, 255, 255), none, window_font, left, u"X"_qs, no_tab_stop, empty},
        {u"Label5"_qs, K::result, window, QRect(1080, 3000, 3255, 975), yellow, result_font, left, empty, no_tab_stop, u"中心X"_qs},
        {u"Label9"_qs, K::label, window, QRect(720, 4560, 255, 255), none, window_font, left, u"Y"_qs, no_tab_stop, empty},
        {u"Label6"_qs, K::result, window, QRect(1080, 4080, 3255, 975), yellow, result_font, left, empty, no_tab_stop, u"中心Y"_qs},
        {u"Label10"_qs, K::label, window, QRect(720, 5520, 255, 255), none, window_font, left, u"D"_qs, no_tab_stop, empty},
        {u"Label7"_qs, K::result, window, QRect(1080, 5160, 3255, 975), yellow, result_font, left, empty, no_tab_stop, u"直径"_qs},
        {u"Frame2"_qs, K::frame, window, QRect(4800, 1800, 1335, 3375), none, window_font, left, u"計算値"_qs, no_tab_stop, empty},
        {u"Combo1"_qs, K::list, window, QRect(5040, 4560, 855, 300), none, window_font, left, u"4"_qs, 11, u"小数桁数"_qs},
        // Speaks the caption it shows, which the settings restore.
        {u"Command7"_qs, K::button, window, QRect(4800, 5280, 2055, 735), none, window_font, left, u"新X3Y3座標非表示"_qs, 16, empty},
        {u"Label16"_qs, K::label, window, QRect(480, 6240, 1335, 255), none, window_font, left, u"x3新座標"_qs, no_tab_stop, empty},
        {u"Label15(0)"_qs, K::result, window, QRect(360, 6480, 3255, 975), light_orange, Font{}, left, empty, no_tab_stop, u"新x3座標値"_qs},
        {u"Label17"_qs, K::label, window, QRect(3840, 6240, 1335, 255), none, window_font, left, u"ｙ3新座標"_qs, no_tab_stop, empty},
        {u"Label15(1)"_qs, K::result, window, QRect(3720, 6480, 3255, 975), light_orange, Font{}, left, empty, no_tab_stop, u"新y3座標値"_qs},
        {u"Command2"_qs, K::button, window, QRect(480, 7440, 6255, 735), none, window_font, left, u"終了"_qs, 8, u"終了"_qs},
        {u"Command5"_qs, K::button, window, QRect(600, 8280, 3015, 615), none, window_font, left, u"計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力"_qs, 14, u"計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力"_qs},
        {u"Command6"_qs, K::button, window, QRect(3600, 8280, 3135, 615), none, window_font, left, u"記録ﾃﾞｰﾀﾌｧｲﾙ表示"_qs, 15, u"記録ﾃﾞｰﾀﾌｧｲﾙ表示"_qs},
        {u"Text2"_qs, K::report, window, QRect(480, 8880, 6135, 2295), none, twelve, left, empty, 13, u"計測結果の記録文"_qs},
        {u"Label11"_qs, K::label, frame, QRect(120, 240, 1095, 255), light_yellow, window_font, centred, u"ﾌｫﾝﾄｻｲｽﾞ"_qs, no_tab_stop, empty},
        {u"Label12"_qs, K::label, frame, QRect(120, 480, 1095, 1935), light_yellow, twelve, centred, u"36"_qs, no_tab_stop, empty},
        {u"Command3"_qs, K::button, frame, QRect(240, 1080, 855, 495), none, window_font, left, u"大"_qs, 9, u"結果の文字を大きく"_qs},
        {u"Command4"_qs, K::button, frame, QRect(240, 1680, 855, 495), none, window_font, left, u"小"_qs, 10, u"結果の文字を小さく"_qs},
        {u"Label13"_qs, K::label, frame, QRect(120, 2520, 1095, 735), light_yellow, window_font, centred, u"小数桁数"_qs, no_tab_stop, empty},
    };
    // clang-format on
    return table;
}

// The control `name` of the table.
inline const Control& control(const QString& name) {
    for (const Control& c : controls()) {
        if (c.name == name)
            return c;
    }
    qFatal("the design has no control %s", qPrintable(name));
}

} // namespace window_design

Q_DECLARE_METATYPE(window_design::Control)
