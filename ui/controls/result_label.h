// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QList>

class QAction;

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

    // The label's context menu offers `action`, which belongs to the window,
    // whose shortcut the menu shows; it must outlive the label. Without
    // added actions the label has no menu, as Qt makes it.
    void add_menu_action(QAction* action);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void fit();
    bool fits(const QFont& font) const;

    QFont chosen_;
    QList<QAction*> menu_actions_;
};

} // namespace varnelo
