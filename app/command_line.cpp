// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/command_line.h"

#include "platform/program_location.h"
#include "platform/standard_output.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstring>

namespace varnelo {
namespace {

bool japanese_wanted() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(u"ja");
}

QString help_text(bool japanese) {
    const QString manual = japanese ? QStringLiteral("詳しくは %1 を見てください。\n")
                                    : QStringLiteral("See %1 for more.\n");
    if (japanese)
        return QStringLiteral(
                   "使い方: varnelo [--help | --version]\n"
                   "\n"
                   "Varnelo のウィンドウを開きます。3点の測定値から、穴（内径）や軸（外径）の\n"
                   "中心と、測定子径で補正した直径を計算します。\n"
                   "\n"
                   "  --help     この説明を表示して終了します\n"
                   "  --version  バージョンを表示して終了します\n"
                   "\n") +
               manual.arg(manual_reference());
    return QStringLiteral("Usage: varnelo [--help | --version]\n"
                          "\n"
                          "Opens the Varnelo window: the centre of a bore or a shaft and its\n"
                          "diameter, corrected by the contact tip, from three probed points.\n"
                          "\n"
                          "  --help     print this text and exit\n"
                          "  --version  print the version and exit\n"
                          "\n") +
           manual.arg(manual_reference());
}

QString version_text(bool japanese) {
    const QString version = QStringLiteral("varnelo " VARNELO_VERSION "\n");
    if (japanese)
        return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                        "ライセンス: MIT (LICENSE を参照)\n");
    return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                    "License: MIT (see LICENSE)\n");
}

} // namespace

std::optional<int> answer_command_line(int argc, const char* const* argv) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        help = help || std::strcmp(argv[i], "--help") == 0;
        version = version || std::strcmp(argv[i], "--version") == 0;
    }
    if (!help && !version)
        return std::nullopt;
    const bool japanese = japanese_wanted();
    // A closed or full standard output is a failure to answer, not a success.
    return write_standard_output(help ? help_text(japanese) : version_text(japanese)) ? 0 : 1;
}

} // namespace varnelo
