// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/window/control_table.h"

#include "core/circle_calc.h"

#include <iterator>

namespace varnelo {

namespace {

using enum ControlKind;
using enum Container;

// A zero point size stands for the window's own font: build_controls sets a font only when points
// is above zero, so these controls keep the 9-point gothic font that the window is given.
constexpr FontSpec default_font{};
// The seven Text1 boxes use this font: 15.75 points, bold.
constexpr FontSpec input_font{15.75, true};
// This is the starting size of the five result labels. Label12's design caption "36" repeats it.
// Command3 and Command4 then step the size one point at a time, between 8 and 50.
constexpr FontSpec result_font{36, false};
// Used by both the report box Text2 and the font-size number Label12.
constexpr FontSpec report_font{12, false};
// Follows the desktop theme.
constexpr std::optional<QRgb> themed = std::nullopt;
// These name the bool `centred` slot of ControlDefinition so that the table reads clearly. `left`
// only means "not centred".
constexpr bool centred = true;
constexpr bool left = false;

} // namespace

// The caption is built once, on the first call, and kept for the life of the program. This matters
// because the table keeps only a QStringView of it, and the Command7 entry would otherwise point
// at freed storage.
const QString& offsets_design_caption() {
    // The table's initializer calls this function before its own static is complete. This string
    // is therefore already alive when Command7's view is taken.
    static const QString caption = QStringLiteral("新X3Y3座標非表示");
    return caption;
}

// The table is built once, on the first call, and returned whole as a span. Its order is a rule of
// build_controls: an in_frame entry goes into the last frame met before it, so Frame2 must come
// before Label11–13 and Command3/4. A later entry also lies in front of an earlier one. Twips
// become pixels by division by 15. For example, Label1's {960, 120, 3255, 1695} gives x 64, y 8,
// width 217 and height 113.
std::span<const ControlDefinition> control_table() {
    using namespace colour;
    // Labels first, so that every label lies behind the boxes, buttons and
    // lists that overlap it. Combo1 comes after the frame: it lies in front
    // of it, centred in the light-yellow box of Label13.
    // clang-format off
    static const ControlDefinition table[] = {
        // name, kind, container, twips, caption,
        //     back colour, text colour, font, centred, accessible name
        {u"Label1", label, on_window, {960, 120, 3255, 1695}, u"計測値  X                  Y"},
        {u"Label2", label, on_window, {720, 600, 135, 255}, u"１"},
        {u"Label3", label, on_window, {720, 1080, 135, 255}, u"２"},
        {u"Label4", label, on_window, {720, 1680, 135, 255}, u"３"},
        {u"Label14", label, on_window, {4200, 120, 1575, 255}, u"接触子直径",
            themed, themed, default_font, centred},
        {u"Label8", label, on_window, {720, 3600, 255, 255}, u"X"},
        {u"Label5", result_label, on_window, {1080, 3000, 3255, 975}, u"",
            yellow, dark_text, result_font, left, u"中心X"},
        {u"Label9", label, on_window, {720, 4560, 255, 255}, u"Y"},
        {u"Label6", result_label, on_window, {1080, 4080, 3255, 975}, u"",
            yellow, dark_text, result_font, left, u"中心Y"},
        {u"Label10", label, on_window, {720, 5520, 255, 255}, u"D"},
        {u"Label7", result_label, on_window, {1080, 5160, 3255, 975}, u"",
            yellow, dark_text, result_font, left, u"直径"},
        {u"Label16", label, on_window, {480, 6240, 1335, 255}, u"x3新座標"},
        {u"Label15(0)", result_label, on_window, {360, 6480, 3255, 975}, u"",
            light_orange, dark_text, result_font, left, u"新x3座標値"},
        {u"Label17", label, on_window, {3840, 6240, 1335, 255}, u"ｙ3新座標"},
        {u"Label15(1)", result_label, on_window, {3720, 6480, 3255, 975}, u"",
            light_orange, dark_text, result_font, left, u"新y3座標値"},
        {u"Text1(0)", input_box, on_window, {960, 360, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 x1"},
        {u"Text1(1)", input_box, on_window, {2520, 360, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 y1"},
        {u"Text1(2)", input_box, on_window, {960, 960, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 x2"},
        {u"Text1(3)", input_box, on_window, {2520, 960, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 y2"},
        {u"Text1(4)", input_box, on_window, {960, 1560, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 x3"},
        {u"Text1(5)", input_box, on_window, {2520, 1560, 1575, 615}, u"",
            light_cyan, dark_text, input_font, left, u"計測値 y3"},
        {u"Text1(6)", input_box, on_window, {4560, 360, 1575, 615}, u"6",
            light_cyan, dark_text, input_font, left, u"接触子直径"},
        {u"Combo2", list, on_window, {4560, 1200, 1575, 300}, inner_diameter_mode(),
            themed, themed, default_font, left, u"測定モード"},
        {u"Command1", button, on_window, {840, 2220, 3615, 735}, u"中心点 XY 半径R 計算実行"},
        {u"Frame2", frame, on_window, {4800, 1800, 1335, 3375}, u"計算値"},
        {u"Label11", label, in_frame, {120, 240, 1095, 255}, u"ﾌｫﾝﾄｻｲｽﾞ",
            light_yellow, dark_text, default_font, centred},
        {u"Label12", label, in_frame, {120, 480, 1095, 1935}, u"36",
            light_yellow, dark_text, report_font, centred, u"結果の文字サイズ"},
        {u"Label13", label, in_frame, {120, 2520, 1095, 735}, u"小数桁数",
            light_yellow, dark_text, default_font, centred},
        {u"Command3", button, in_frame, {240, 1080, 855, 495}, u"大",
            themed, themed, default_font, left, u"結果の文字を大きく"},
        {u"Command4", button, in_frame, {240, 1680, 855, 495}, u"小",
            themed, themed, default_font, left, u"結果の文字を小さく"},
        {u"Combo1", list, on_window, {5040, 4560, 855, 300}, u"4",
            themed, themed, default_font, left, u"小数桁数"},
        // Its colours follow its caption at run time: cyan or the button face.
        {u"Command7", colour_button, on_window, {4800, 5280, 2055, 735}, offsets_design_caption()},
        {u"Command2", button, on_window, {480, 7440, 6255, 735}, u"終了"},
        {u"Command5", button, on_window, {600, 8280, 3015, 615}, u"計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力"},
        {u"Command6", button, on_window, {3600, 8280, 3135, 615}, u"記録ﾃﾞｰﾀﾌｧｲﾙ表示"},
        {u"Text2", report_box, on_window, {480, 8880, 6135, 2295}, u"",
            themed, themed, report_font, left, u"計測結果の記録文"},
    };
    // clang-format on
    return table;
}

} // namespace varnelo
