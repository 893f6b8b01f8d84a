// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

namespace varnelo {

enum class ControlKind {
    label,
    result_label, // a number whose font size the operator chooses
    input_box,
    list,
    button,
    colour_button, // shows its back colour (graphical style)
    frame,
    report_box,
};

// Where a control sits: on the window itself or inside the "計算値" frame.
enum class Container { on_window, in_frame };

// A control's own font; a zero size means the window's default font.
struct FontSpec {
    qreal points = 0;
    bool bold = false;
};

// One control of the window as it is designed. The window builds its
// controls by walking the table in order; later entries are stacked in front
// of earlier ones.
struct ControlDefinition {
    QStringView name;
    ControlKind kind;
    Container container;
    QRect twips; // left, top, width, height in twips, relative to the container
    QStringView caption = {};
    // A fixed back colour is drawn whatever the desktop theme; its text then
    // gets a fixed colour too, so that it stays readable under dark themes.
    std::optional<QRgb> back_colour = {};
    std::optional<QRgb> text_colour = {};
    FontSpec font = {};
    bool centred = false;
    // What a screen reader calls a control whose caption does not say what
    // it is for, in Japanese like every text of the window. A value (a
    // number, the chosen entry) never goes into the name: it stays the
    // control's value, text or description.
    QStringView accessible_name = {};
};

namespace colour {
inline constexpr QRgb light_cyan = qRgb(192, 255, 255);
inline constexpr QRgb light_yellow = qRgb(255, 255, 192);
inline constexpr QRgb yellow = qRgb(255, 255, 0);
inline constexpr QRgb light_orange = qRgb(255, 224, 192);
inline constexpr QRgb cyan = qRgb(0, 255, 255);
// Text on the fixed light backgrounds.
inline constexpr QRgb dark_text = qRgb(0, 0, 0);
} // namespace colour

std::span<const ControlDefinition> control_table();

// The form's client area as designed, in twips.
inline constexpr QRect form_twips(0, 0, 7095, 11415);

// Where the verdict strip goes while a tolerance is set: right below the
// results (the diameter and the offset toggle), across the form. The
// controls of the window below its top move down by its height, and the
// form grows by as much; without a tolerance nothing of it is there.
inline constexpr QRect tolerance_strip_twips(480, 6180, 6255, 960);

// The offset toggle's design-time caption; with its capital X and Y it counts
// as "offsets hidden" until the button is pressed or the settings supply one.
const QString& offsets_design_caption();

// Positions and sizes are laid out in twips: 15 to a device-independent pixel.
constexpr QRect twips_to_pixels(const QRect& twips) {
    return QRect(twips.left() / 15, twips.top() / 15, twips.width() / 15, twips.height() / 15);
}

} // namespace varnelo
