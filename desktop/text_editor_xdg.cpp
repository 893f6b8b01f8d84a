// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "desktop/desktop_entry.h"
#include "desktop/text_editor.h"

#include <QDir>
#include <QFileInfo>

namespace varnelo {

namespace {

// xdg-mime is a short shell script; a desktop that takes longer than this to
// answer gets xdg-open instead.
constexpr std::chrono::milliseconds query_time_limit{3000};

// The desktop's default application for plain text from xdg-mime's answer: a
// desktop entry id, or empty. Some desktops list several, separated by
// semicolons: the first counts.
QString first_application(const std::optional<QByteArray>& answer) {
    if (!answer)
        return {};
    return QString::fromUtf8(*answer).section(u'\n', 0, 0).section(u';', 0, 0).trimmed();
}

// Opens `native_path` in `application` itself, so that an editor that cannot
// be started is told at once, with its code page option when the editor
// takes one, so that the records read correctly. Through xdg-open when the
// desktop names no usable entry, or one that must run in a terminal, which
// xdg-open finds.
ViewerCommand command_for(const QString& application, const QString& native_path) {
    const auto value = [&application](QStringView key) {
        return application.isEmpty() ? std::nullopt : desktop_entry_value(application, key);
    };
    const auto exec = value(u"Exec");
    const bool in_terminal = value(u"Terminal") == QStringLiteral("true");
    if (auto command = exec && !in_terminal ? exec_arguments(*exec, native_path) : std::nullopt) {
        const QString program = command->takeFirst();
        return {program, code_page_options(QFileInfo(program).fileName()) + *command};
    }
    return {QStringLiteral("xdg-open"), {native_path}};
}

} // namespace

void find_text_editor(const QString& path, ProcessLauncher& launcher,
                      std::function<void(const ViewerCommand&)> found) {
    const QString native_path = QDir::toNativeSeparators(path);
    launcher.read_output(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")},
        query_time_limit, [native_path, found](const std::optional<QByteArray>& answer) {
            found(command_for(first_application(answer), native_path));
        });
}

bool text_editor_creates_missing_files() {
    return false;
}

} // namespace varnelo
