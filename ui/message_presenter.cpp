#include "ui/message_presenter.h"

#include <QMessageBox>

namespace varnelo {

void DialogMessagePresenter::show_message(const ValidationMessage& message) {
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
    QMessageBox box(icon, title, message.prompt, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace varnelo
