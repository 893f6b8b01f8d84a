// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>
#include <QList>

class QAction;

namespace varnelo {

// A one-line input box that shows the start of its text whenever the
// operator is not editing it: after leaving it, and after the program set its
// text. A value wider than the box thus always shows its sign and its leading
// digits; while the operator edits, the caret decides what is in view.
class InputBox final : public QLineEdit {
    Q_OBJECT
  public:
    explicit InputBox(const QString& text, QWidget* parent = nullptr);

    // The box's context menu offers `action` after its editing commands and
    // a separator. The action belongs to the window, whose shortcut the menu
    // shows; it must outlive the box.
    void add_menu_action(QAction* action);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QList<QAction*> menu_actions_;
};

// Whether leaving a box for this reason ends its editing. Opening a context
// menu and switching to another window do not: the operator comes back to
// the caret where it was.
bool focus_leaves_for_good(Qt::FocusReason reason);

} // namespace varnelo
