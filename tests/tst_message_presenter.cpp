// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/message_icon_metatype.h"
#include "ui/message_presenter.h"

#include <QMessageBox>
#include <QTest>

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
