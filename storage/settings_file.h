// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"
#include "storage/storage_error.h"
#include "storage/stored_folder.h"

#include <QString>
#include <QStringList>
#include <array>

namespace varnelo {

// The lines of the settings file as read, in order; any number of them.
using SettingsLines = QStringList;

// What the window saves at exit.
struct SettingsValues {
    std::array<QString, 7> inputs; // x1, y1, x2, y2, x3, y3, tip diameter
    QString mode;
    float font_size = 36.0f;
    QString decimal_places;
    QString offset_caption;
};

// Read index of each line whose value the window restores; indexes 0 to 6
// are the seven input boxes.
namespace settings_line {
constexpr int mode = 7;
constexpr int font_size = 8;
constexpr int decimal_places = 9;
constexpr int offset_caption = 10;
} // namespace settings_line

QString settings_path(const QString& dir);

// The longest value a settings line holds (the default limit of a Windows
// single-line edit box); longer lines are cut to it when read or written.
constexpr int settings_line_limit = 32767;
// A larger settings file cannot be one the program wrote: it is damaged.
constexpr qint64 settings_size_limit = 1 << 20;

// Creates the file with its default content when nothing of that name
// exists; a link, a directory or a device of that name is an error.
[[nodiscard]] StorageStatus ensure_settings_file(FileSystem& fs, const StoredFolder& dir);

struct SettingsReadResult {
    SettingsLines lines;
    StorageStatus error;
    // The file is too large to be a settings file: `lines` are those of the
    // default file instead, and the file is left as it is.
    bool damaged = false;
};

// Splits at CR or CR LF; a lone LF stays inside its line. Never follows a
// link and never reads more than the size limit.
[[nodiscard]] SettingsReadResult read_settings_lines(FileSystem& fs, const QString& dir);

// Rewrites the whole file from `values`; on failure the old file is unchanged.
[[nodiscard]] StorageStatus write_settings(FileSystem& fs, const StoredFolder& dir,
                                           const SettingsValues& values);

// The file's bytes for `values`, and the default file's bytes.
QByteArray settings_content(const SettingsValues& values);
QByteArray default_settings_content();

} // namespace varnelo
