#include "app/command_line.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace varnelo {
namespace {

bool japanese_wanted() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(u"ja");
}

QString help_text(bool japanese) {
#ifdef Q_OS_WIN
    const QString manual = japanese ? QStringLiteral("詳しくは readme.txt を見てください。\n")
                                    : QStringLiteral("More in readme.txt.\n");
#else
    const QString manual = japanese ? QStringLiteral("詳しくは man varnelo を見てください。\n")
                                    : QStringLiteral("More in the manual: man varnelo\n");
#endif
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
               manual;
    return QStringLiteral("Usage: varnelo [--help | --version]\n"
                          "\n"
                          "Opens the Varnelo window: the centre of a bore or a shaft and its\n"
                          "diameter, corrected by the contact tip, from three probed points.\n"
                          "\n"
                          "  --help     print this text and exit\n"
                          "  --version  print the version and exit\n"
                          "\n") +
           manual;
}

QString version_text(bool japanese) {
    const QString version = QStringLiteral("varnelo " VARNELO_VERSION "\n");
    if (japanese)
        return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                        "ライセンス: MIT (LICENSE を参照)\n");
    return version + QStringLiteral("Copyright 2026 The Varnelo developers\n"
                                    "License: MIT (see LICENSE)\n");
}

// Returns whether the whole text was written.
bool write_out(const QString& text) {
#ifdef Q_OS_WIN
    // A window program has no console of its own: a redirected output takes
    // UTF-8 bytes, a console the program was started from takes UTF-16.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type = out && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return false;
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool ok = WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text.utf16()),
                                      DWORD(text.size()), &written, nullptr) &&
                        written == DWORD(text.size());
        CloseHandle(out);
        return ok;
    }
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    return WriteFile(out, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
#else
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
#endif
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
    return write_out(help ? help_text(japanese) : version_text(japanese)) ? 0 : 1;
}

} // namespace varnelo
