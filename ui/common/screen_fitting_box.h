// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMessageBox>

class QScrollArea;

namespace varnelo {

// A message box that stays on its screen, whatever the screen's size and
// scale: when the box Qt sized for its text would reach beyond the screen,
// the text scrolls instead, so that the buttons are always there to press.
// A box that fits is left exactly as Qt made it.
class ScreenFittingBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    bool event(QEvent* event) override;

  private:
    // Qt sizes the box for its text when it is shown, and again on some
    // changes (font, style, screen): each time, the box is brought back
    // onto the screen.
    void fit_to_screen();
    void apply_fitted_size();
    void place_on_screen();

    QScrollArea* scroll_ = nullptr;
    QSize fitted_;
    QSize text_;
    bool fitting_ = false;
};

} // namespace varnelo
