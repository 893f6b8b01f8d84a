// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QComboBox>

namespace varnelo {

// An editable drop-down list whose text can be anything. Its current entry
// always follows the text it shows, whether the program set it, the operator
// typed it or picked it: the arrow keys and the open list step from the entry
// shown, and a text that matches no entry leaves no entry current. Only a
// pick from the list counts as activation; typed texts never join the list.
// The mouse wheel changes it only while it has the keyboard focus. Like the
// input boxes, it shows the start of its text when the operator leaves it.
class EditableList final : public QComboBox {
    Q_OBJECT
  public:
    explicit EditableList(QWidget* parent = nullptr);

    // Shows `text` from its start and makes the matching entry current.
    void set_text(const QString& text);

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void follow_text();
};

} // namespace varnelo
