// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace varnelo {

// A Japanese input method types numbers in full width: "－１２．５", "１Ｅ３",
// with the ideographic space. Returns the text with full-width digits, signs,
// point, "Ｅ"/"ｅ" and the ideographic space replaced by their ASCII forms, or
// nothing when the text holds none of them. Only for reading a number: the
// texts shown and compared stay as typed.
std::optional<QString> fold_full_width_numerals(QStringView text);

} // namespace varnelo
