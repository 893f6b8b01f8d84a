// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/message_icon_metatype.h"
#include "ui/message_presenter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace varnelo;

class MessagePresenterTest : public QObject {
    Q_OBJECT
  private slots:
    void box_shows_the_message_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("shown_title");
        QTest::addColumn<QMessageBox::Icon>("shown_icon");
        QTest::newRow("no title shows the program's name, no icon")
            << QString() << MessageIcon::none << "Varnelo" << QMessageBox::NoIcon;
        QTest::newRow("question mark") << QStringLiteral("文字エラーです") << MessageIcon::question
                                       << QStringLiteral("文字エラーです") << QMessageBox::Question;
        QTest::newRow("warning") << QStringLiteral("ファイルエラーです") << MessageIcon::warning
                                 << QStringLiteral("ファイルエラーです") << QMessageBox::Warning;
    }
    // A box shown while a dialog is open over the window belongs to the
    // dialog, so that closing it gives the keyboard back to the dialog and
    // not to the window the dialog blocks.
    void box_belongs_to_the_open_dialog() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogMessagePresenter presenter(&window);
        QWidget* owner = nullptr;
        auto close_box = [&owner] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                box->accept();
            }
        };
        QTimer::singleShot(0, close_box);
        presenter.show_message({QStringLiteral("保存しました。"), QString(), MessageIcon::none});
        QCOMPARE(owner, &window);

        QDialog dialog(&window);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        owner = nullptr;
        QTimer::singleShot(0, close_box);
        presenter.show_message({QStringLiteral("保存しました。"), QString(), MessageIcon::none});
        QCOMPARE(owner, &dialog);
    }
    void box_shows_the_message() {
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        QFETCH(QString, shown_title);
        QFETCH(QMessageBox::Icon, shown_icon);
        // Markup in a prompt (a path, a typed text) is shown as typed.
        const QString prompt = QStringLiteral("<b>x1</b> &amp;\n2行目");
        QWidget parent;
        const auto box = make_message_box({prompt, title, icon}, &parent);
        QCOMPARE(box->windowTitle(), shown_title);
        QCOMPARE(box->icon(), shown_icon);
        QCOMPARE(box->text(), prompt);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->parentWidget(), &parent);
    }
};

QTEST_MAIN(MessagePresenterTest)
#include "tst_message_presenter.moc"
