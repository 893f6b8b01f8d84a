// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMessageBox>

namespace varnelo {

// A message box that stays on its screen, whatever the screen's size and
// scale: when the box Qt sized for its text would reach beyond the screen,
// the text scrolls instead, so that the buttons are always there to press.
// A box that fits is left exactly as Qt made it.
class ScreenFittingBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fit_to_screen();
};

} // namespace varnelo
