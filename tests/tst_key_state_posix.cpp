// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Asking the window system whether a key is down, where there is no X
// server to ask.
#include "platform/key_state.h"

#include <QGuiApplication>
#include <QTest>

using namespace varnelo;

class KeyStateTest : public QObject {
    Q_OBJECT
  private slots:
    // The offscreen platform offers Qt's X11 interface without a connection
    // behind it: the answer is that nobody can tell, for Enter (scan code
    // 36) as for any key.
    void without_an_x_server_nobody_can_tell() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QCOMPARE(key_physically_down({36, 0xff0d}), std::optional<bool>());
        QCOMPARE(key_physically_down({65, 0x20}), std::optional<bool>());
    }
};

QTEST_MAIN(KeyStateTest)
#include "tst_key_state_posix.moc"
