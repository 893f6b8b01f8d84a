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
// digits, and shows that it goes on: its cut edge fades into an elision mark
// (…), and the whole value is the box's tool tip. The text itself is never
// changed for it. While the operator edits, the caret decides what is in
// view and no mark covers the text.
class InputBox final : public QLineEdit {
    Q_OBJECT
  public:
    explicit InputBox(const QString& text, QWidget* parent = nullptr);

    // The box's context menu offers `action` after its editing commands and
    // a separator. The action belongs to the window, whose shortcut the menu
    // shows; it must outlive the box.
    void add_menu_action(QAction* action);

    // Whether the whole text fits in the box, as the box lays it out.
    bool text_fits() const;
    // Whether the box shows now that its value goes on past its edge.
    bool shows_cut_mark() const;

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The rectangle the text is laid out in, as QLineEdit computes it.
    QRect text_rect() const;
    void update_tool_tip();

    QList<QAction*> menu_actions_;
};

// Whether leaving a box for this reason ends its editing. Opening a context
// menu and switching to another window do not: the operator comes back to
// the caret where it was.
bool focus_leaves_for_good(Qt::FocusReason reason);

} // namespace varnelo
