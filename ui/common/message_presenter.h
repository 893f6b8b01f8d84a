// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/message.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace varnelo {

// Shows modal message boxes with one OK button. The window gets the dialog
// presenter; tests put in one that records the messages instead of blocking.
class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    // An empty title shows the program's name, "Varnelo".
    virtual void show_message(const Message& message) = 0;
};

class DialogMessagePresenter final : public MessagePresenter {
  public:
    explicit DialogMessagePresenter(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }
    void show_message(const Message& message) override;

  private:
    QWidget* parent_;
};

// The box that DialogMessagePresenter runs for `message`, built but not shown.
std::unique_ptr<QMessageBox> make_message_box(const Message& message, QWidget* parent);

} // namespace varnelo
