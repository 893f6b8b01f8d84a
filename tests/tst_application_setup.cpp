// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/application_setup.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace varnelo;

// Application-wide settings, made once for the whole test binary as main
// makes them once for the program.
class ApplicationSetupTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { configure_application(); }

    // Qt's own texts follow the window's language, not the process locale
    // (the tests run under C.UTF-8 or an English locale).
    void qt_texts_are_japanese() {
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0); // without the shortcut
        }
        QVERIFY2(texts.contains(QStringLiteral("元に戻す(&U)")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("貼り付け(&P)")), qPrintable(texts.join(u'|')));

        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }

    void window_is_tied_to_its_desktop_entry() {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.varnelo.Varnelo"));
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
    }
};

QTEST_MAIN(ApplicationSetupTest)
#include "tst_application_setup.moc"
