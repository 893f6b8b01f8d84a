// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A settings file as a last session leaves it, for the tests to write
// before the window starts: thirteen lines, each in Shift JIS with CR LF
// after it. Every line has a value of its own unless a test names another:
//
//     SettingsFile().inputs({...}).mode(u"外径計測"_qs).places(u"4"_qs).bytes()
//
// The values are written out here by hand; nothing is taken from the
// program's own defaults.

#include "storage/cp932_codec.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

class SettingsFile {
  public:
    // The seven inputs: x1, y1, x2, y2, x3, y3 and the tip diameter.
    SettingsFile& inputs(const QStringList& seven) {
        Q_ASSERT(seven.size() == 7);
        for (int i = 0; i < 7; ++i)
            lines_[i] = seven[i];
        return *this;
    }
    // The three points, x1 to y3; the tip diameter stays.
    SettingsFile& points(const QStringList& six) {
        Q_ASSERT(six.size() == 6);
        for (int i = 0; i < 6; ++i)
            lines_[i] = six[i];
        return *this;
    }
    // One input: 0 to 5 are x1 to y3, 6 the tip diameter.
    SettingsFile& input(int index, const QString& value) {
        Q_ASSERT(index >= 0 && index < 7);
        lines_[index] = value;
        return *this;
    }
    SettingsFile& tip(const QString& value) { return line(6, value); }
    SettingsFile& mode(const QString& value) { return line(7, value); }
    SettingsFile& font_size(const QString& value) { return line(8, value); }
    SettingsFile& places(const QString& value) { return line(9, value); }
    // The offsets button's caption.
    SettingsFile& caption(const QString& value) { return line(10, value); }
    SettingsFile& description(const QString& value) { return line(11, value); }
    SettingsFile& note(const QString& value) { return line(12, value); }

    // A file of exactly these lines, however many and whatever they hold:
    // for files no session leaves behind.
    static SettingsFile raw(const QStringList& lines) {
        SettingsFile file;
        file.lines_ = lines;
        return file;
    }

    QStringList lines() const { return lines_; }
    QByteArray bytes() const {
        QByteArray bytes;
        for (const QString& line : lines_)
            bytes += varnelo::encode_cp932(line) + "\r\n";
        return bytes;
    }

  private:
    SettingsFile& line(int index, const QString& value) {
        lines_[index] = value;
        return *this;
    }

    // A circle through (0, 0), (10, 0) and (0, 10) measured as a bore with
    // a 6 mm tip, the offsets hidden.
    QStringList lines_{QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("10"),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("10"),
                       QStringLiteral("6"),
                       QStringLiteral("内径計測"),
                       QStringLiteral("36"),
                       QStringLiteral("3"),
                       QStringLiteral("新x3y3座標表示"),
                       QStringLiteral("description"),
                       QStringLiteral("note")};
};

Q_DECLARE_METATYPE(SettingsFile)
