// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

namespace varnelo {

// A push button that shows its back colour (the palette's button colour)
// flat, inside a plain raised edge, instead of the style's gradient.
class FlatColourButton final : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varnelo
