// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/message_icon_metatype.h"
#include "ui/common/message_presenter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    // A message too long for the screen scrolls inside its box: the label
    // is as wide as the area it scrolls in, wrapped to that width and as
    // tall as its wrapped text, so that scrolling reaches its last line.
    // It follows the box when Qt sizes the box again (for a new font).
    void a_long_message_scrolls_whole_in_its_box_data() {
        QTest::addColumn<int>("font_points");
        QTest::newRow("as shown") << 0;
        QTest::newRow("after a larger font") << 14;
    }
    void a_long_message_scrolls_whole_in_its_box() {
        QFETCH(int, font_points);
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("%1 行目: /srv/計測/ライン2/varnelo/bin/sp-dbase.txt "
                                    "を読み取れませんでした。ほかのプログラムが使用中です。")
                         .arg(i);
        const QString prompt = lines.join(u'\n');
        const auto box = make_message_box({prompt, QString(), MessageIcon::warning}, nullptr);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        if (font_points > 0) {
            QFont larger = box->font();
            larger.setPointSize(font_points);
            box->setFont(larger);
        }
        auto* scroll = box->findChild<QScrollArea*>();
        QVERIFY(scroll);
        auto* label = qobject_cast<QLabel*>(scroll->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), prompt);
        if (font_points > 0)
            QCOMPARE(label->font().pointSize(), font_points);
        QVERIFY(label->wordWrap());
        QVERIFY(
            box->rect().contains(QRect(scroll->mapTo(box.get(), QPoint(0, 0)), scroll->size())));
        QTRY_COMPARE(label->width(), scroll->viewport()->width());
        QTRY_COMPARE(label->height(), label->heightForWidth(label->width()));
        QVERIFY(label->height() > scroll->viewport()->height());
        QScrollBar* bar = scroll->verticalScrollBar();
        QCOMPARE(bar->maximum(), label->height() - scroll->viewport()->height());
        bar->setValue(bar->maximum());
        QCOMPARE(label->mapTo(scroll->viewport(), QPoint(0, label->height())).y(),
                 scroll->viewport()->height());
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

    // The presenter the window uses puts the box on the screen, over the
    // window and modal, and returns only once the operator has pressed OK;
    // then nothing of it is left on the screen.
    void presenter_shows_the_box_until_ok_is_pressed() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogMessagePresenter presenter(&window);
        const QString prompt = QStringLiteral("数値を入力してください");
        const QString title = QStringLiteral("文字エラーです");

        // While the presenter waits, the operator looks for the box as a
        // screen reader does, among the program's windows, and presses OK.
        struct Seen {
            QString text, title;
            QWidget* parent = nullptr;
            bool modal = false;
        } seen;
        QTimer operator_;
        operator_.setInterval(10);
        connect(&operator_, &QTimer::timeout, [&] {
            QMessageBox* shown = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (box && box->isVisible())
                    shown = box;
            }
            if (!shown)
                return;
            operator_.stop();
            seen = {shown->text(), shown->windowTitle(), shown->parentWidget(),
                    QApplication::activeModalWidget() == shown};
            QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
        });
        operator_.start();
        presenter.show_message({prompt, title, MessageIcon::question});
        operator_.stop();

        QCOMPARE(seen.text, prompt);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.parent, &window);
        QVERIFY(seen.modal);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox*>(top) || !top->isVisible());
    }
};

QTEST_MAIN(MessagePresenterTest)
#include "tst_message_presenter.moc"
