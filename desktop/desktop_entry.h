// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace varnelo {

// The installed desktop entry `desktop_id` ("org.gnome.gedit.desktop"),
// looked up as the desktop does: the user's data directory first, then the
// system's, with a dash in the id standing for a subdirectory when no file of
// the plain name exists. Returns the value of `key` ("Exec", "Terminal") in
// its main group, unescaped, or nothing.
std::optional<QString> desktop_entry_value(const QString& desktop_id, QStringView key);

// Splits an Exec value into the program and its arguments by the desktop
// entry quoting rules, with no shell involved. %f, %F, %u and %U become
// `path` as one argument (appended when the line has none of them), %% a
// percent sign; the other field codes are dropped. Nothing when the line is
// malformed (an unterminated quote) or names no program.
std::optional<QStringList> exec_arguments(const QString& exec, const QString& path);

} // namespace varnelo
