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

// Opens `native_path` in `application` with its code page option when the
// editor takes one, so that the records read correctly; otherwise through
// xdg-open, which picks the same editor without the option.
ViewerCommand command_for(const QString& application, const QString& native_path) {
    const auto exec = application.isEmpty() ? std::nullopt : desktop_entry_exec(application);
    if (auto command = exec ? exec_arguments(*exec, native_path) : std::nullopt) {
        const QStringList options = code_page_options(QFileInfo(command->front()).fileName());
        if (!options.isEmpty()) {
            const QString program = command->takeFirst();
            return {program, options + *command};
        }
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
