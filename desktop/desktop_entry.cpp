// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/desktop_entry.h"

#include <QFile>
#include <QStandardPaths>

namespace varnelo {

namespace {

// A desktop entry is a few kilobytes; anything beyond this is not one.
constexpr qint64 max_entry_size = 256 * 1024;

// Each round turns the first remaining dash into a slash. "a-b-c.desktop" tries "a-b-c.desktop",
// then "a/b-c.desktop", then "a/b/c.desktop", and gives an empty string when none exists.
QString locate_entry(const QString& desktop_id) {
    QString relative = desktop_id;
    for (;;) {
        const QString found =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, relative);
        if (!found.isEmpty() || !relative.contains(u'-'))
            return found;
        relative[relative.indexOf(u'-')] = u'/';
    }
}

// The string escapes of a desktop entry value: \s \n \t \r \\.
QString unescape_value(QStringView value) {
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is copied as it stands.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        case '\\':
            result += u'\\';
            break;
        default:
            // An unknown escape keeps its backslash, so exec_arguments still sees \" \` \$ inside
            // quotes.
            result += u'\\';
            result += next;
            break; // left for the Exec quoting
        }
    }
    return result;
}

// Replaces the field codes of one unquoted argument. Returns false when the
// argument consisted only of codes that expand to nothing.
bool expand_field_codes(QString& argument, const QString& path, bool& path_given) {
    QString result;
    bool had_code = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A trailing lone '%' is copied literally.
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            result += argument[i];
            continue;
        }
        const QChar code = argument[++i];
        had_code = true;
        if (code == u'%') {
            result += u'%';
        } else if (QStringLiteral("fFuU").contains(code)) {
            result += path;
            path_given = true;
        }
    }
    argument = result;
    // "%i" alone returns false and the argument is dropped, "x%i" keeps "x", and "%%" keeps "%".
    return !(had_code && result.isEmpty());
}

} // namespace

std::optional<QString> desktop_entry_value(const QString& desktop_id, QStringView key) {
    const QString path = locate_entry(desktop_id);
    QFile file(path);
    // An empty path means no entry was found under any of the tried names.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first `max_entry_size` bytes are read.
    const QString text = QString::fromUtf8(file.read(max_entry_size));
    bool in_main_group = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // Each group header switches the state, so a later group such as [Desktop Action x] ends
        // the main one.
        if (line.startsWith(u'[')) {
            in_main_group = line == u"[Desktop Entry]";
        } else if (in_main_group && line.startsWith(key)) {
            const QStringView rest = line.mid(key.size()).trimmed();
            if (rest.startsWith(u'='))
                return unescape_value(rest.mid(1).trimmed());
        }
    }
    return std::nullopt;
}

std::optional<QStringList> exec_arguments(const QString& exec, const QString& path) {
    QStringList arguments;
    bool path_given = false;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec[i] == u' ' || exec[i] == u'\t') {
            ++i;
            continue;
        }
        QString argument;
        // A quoted argument gets no field-code expansion and is kept even when empty.
        if (exec[i] == u'"') {
            // Quoted: taken literally, with \" \` \$ \\ standing for the character.
            for (++i;; ++i) {
                if (i == exec.size())
                    return std::nullopt;
                if (exec[i] == u'"')
                    break;
                // A backslash before any character, not only the four listed, makes that character
                // literal.
                if (exec[i] == u'\\' && i + 1 < exec.size())
                    ++i;
                argument += exec[i];
            }
            ++i;
            arguments << argument;
            continue;
        }
        while (i < exec.size() && exec[i] != u' ' && exec[i] != u'\t')
            argument += exec[i++];
        if (expand_field_codes(argument, path, path_given))
            arguments << argument;
    }
    // An empty program, from a quoted "" or a blank line, gives nothing.
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return std::nullopt;
    // Without %f, %F, %u or %U the path goes last, so "gedit" and "gedit %U" both give gedit and
    // `path`.
    if (!path_given)
        arguments << path;
    return arguments;
}

} // namespace varnelo
