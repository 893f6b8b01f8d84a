// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/command_line.h"

#include "app/fit_command.h"

#include "platform/program_location.h"
#include "platform/standard_output.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace varnelo {
namespace {

// Only the most preferred user-interface language counts: "ja" or "ja-JP" first gives Japanese,
// and an empty list gives English.
bool japanese_wanted() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(u"ja");
}

// Builds the usage lines, then the --fit lines from fit_help_text(), then a sentence that names
// manual_reference() in place of %1. Both languages end with the same --fit and manual parts.
QString help_text(bool japanese) {
    const QString manual = japanese ? QStringLiteral("詳しくは %1 を見てください。\n")
                                    : QStringLiteral("See %1 for more.\n");
    if (japanese)
        return QStringLiteral(
                   "使い方: varnelo [-h | --help | -v | --version]\n"
                   "        varnelo --fit FILE [--json] [--points] [--mode M] [--tip D] [--places "
                   "N]\n"
                   "                [--nominal N --tolerance T]\n"
                   "\n"
                   "Varnelo のウィンドウを開きます。3点の測定値から、穴（内径）や軸（外径）の\n"
                   "中心と、接触子直径で補正した直径を計算します。\n"
                   "\n"
                   "  -h, -?, --help  この説明を表示して終了します\n"
                   "  -v, --version   バージョンを表示して終了します\n") +
               fit_help_text(true) + u'\n' + manual.arg(manual_reference());
    return QStringLiteral(
               "Usage: varnelo [-h | --help | -v | --version]\n"
               "       varnelo --fit FILE [--json] [--points] [--mode M] [--tip D] [--places N]\n"
               "               [--nominal N --tolerance T]\n"
               "\n"
               "Opens the Varnelo window: the centre of a bore or a shaft and its\n"
               "diameter, corrected by the contact tip, from three probed points.\n"
               "\n"
               "  -h, -?, --help  print this text and exit\n"
               "  -v, --version   print the version and exit\n") +
           fit_help_text(false) + u'\n' + manual.arg(manual_reference());
}

// VARNELO_VERSION is joined to the neighbouring literals by the compiler, so it has to expand to a
// string literal.
QString version_text(bool japanese) {
    const QString version = QStringLiteral("varnelo " VARNELO_VERSION "\n");
    if (japanese)
        return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                        "ライセンス: MIT (LICENSE を参照)\n");
    return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                    "License: MIT (see LICENSE)\n");
}

// What the command line asks for. Qt's own options (-style, -platform...)
// and anything unknown ask for the window: they are Qt's to read.
enum class CommandLineRequest { window, help, version };

// Looks at every argument after the program name and compares each one whole with strcmp.
// "--help=x" or a combined "-hv" therefore match nothing and leave the window request. A version
// request is remembered, but the scan goes on, so "-v -h" still answers with help.
CommandLineRequest read_command_line(int argc, const char* const* argv) {
    CommandLineRequest request = CommandLineRequest::window;
    for (int i = 1; i < argc; ++i) {
        // The lambda captures the current argument, so each option can be tested against a list of
        // its spellings.
        const auto is_one_of = [argument = argv[i]](std::initializer_list<const char*> names) {
            return std::any_of(names.begin(), names.end(), [argument](const char* name) {
                return std::strcmp(argument, name) == 0;
            });
        };
        // Help wins wherever it stands: whoever asks for it is unsure.
        if (is_one_of({"--help", "-h", "-?"}))
            return CommandLineRequest::help;
        if (is_one_of({"--version", "-v"}))
            request = CommandLineRequest::version;
    }
    return request;
}

} // namespace

// With no help, version or --fit option, this returns nothing and argv is left whole for Qt. Help
// or version outranks --fit because read_command_line() is asked first, so "--fit a.txt -v" prints
// the version.
std::optional<int> answer_command_line(int argc, const char* const* argv) {
    const CommandLineRequest request = read_command_line(argc, argv);
    if (request == CommandLineRequest::window && !asks_for_fit(argc, argv))
        return std::nullopt;
    // The language is looked up only after the window case has returned, and only when an answer
    // is to be printed.
    const bool japanese = japanese_wanted();
    if (request == CommandLineRequest::window) {
        // Skips argv[0], since run_fit_command() takes the arguments after the program name, and
        // decodes each one from the local 8-bit encoding.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return run_fit_command(arguments, japanese);
    }
    // Only help or version can reach this point.
    const QString answer =
        request == CommandLineRequest::help ? help_text(japanese) : version_text(japanese);
    // A closed or full standard output is a failure to answer, not a success.
    return write_standard_output(answer) ? 0 : 1;
}

} // namespace varnelo
