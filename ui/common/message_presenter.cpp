// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/message_presenter.h"

#include "ui/common/screen_fitting_box.h"

#include <QApplication>

namespace varnelo {

std::unique_ptr<QMessageBox> make_message_box(const Message& message, QWidget* parent) {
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
    box->setTextFormat(Qt::PlainText);
    return box;
}

void DialogMessagePresenter::show_message(const Message& message) {
    // Over a dialog open in front of the window, the box belongs to the
    // dialog: closing it gives the keyboard back there, not to the window
    // the dialog blocks.
    QWidget* modal = QApplication::activeModalWidget();
    make_message_box(message, modal ? modal : parent_)->exec();
}

} // namespace varnelo
