// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/message_presenter.h"

#include "ui/screen_fitting_box.h"

namespace varnelo {

// Maps the message's icon onto QMessageBox's own; `none`, and any value outside the three cases,
// leaves NoIcon. An empty title falls back to "Varnelo".
std::unique_ptr<QMessageBox> make_message_box(const ValidationMessage& message, QWidget* parent) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case MessageIcon::none:
        break;
    case MessageIcon::question:
        icon = QMessageBox::Question;
        break;
    case MessageIcon::warning:
        icon = QMessageBox::Warning;
        break;
    }
    const QString title = message.title.isEmpty() ? QStringLiteral("Varnelo") : message.title;
    auto box =
        std::make_unique<ScreenFittingBox>(icon, title, message.prompt, QMessageBox::Ok, parent);
    // Plain text, so a prompt holding characters such as < or & is shown as typed and never read
    // as rich text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void DialogMessagePresenter::show_message(const ValidationMessage& message) {
    // The box lives only for this statement: exec blocks until it is dismissed, then the
    // unique_ptr deletes it.
    make_message_box(message, parent_)->exec();
}

} // namespace varnelo
