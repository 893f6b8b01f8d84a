// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

namespace varnelo {

// A result or offset label. The operator chooses its font size; a number too
// wide (or a size too tall) for the label at that size is drawn at the
// largest size that shows it whole, so a digit is never cut off. The chosen
// size stays what the font-size buttons step from and what the settings keep.
class ResultLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit ResultLabel(QWidget* parent = nullptr);

    // The size as the font system reports it after setting, in points.
    qreal chosen_point_size() const { return chosen_.pointSizeF(); }
    void set_chosen_point_size(qreal points);
    void set_chosen_font(const QFont& font);
    void set_result(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();
    bool fits(const QFont& font) const;

    QFont chosen_;
};

} // namespace varnelo
