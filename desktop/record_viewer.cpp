#include "desktop/record_viewer.h"

#include "desktop/desktop_entry.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace varnelo {

namespace {

// xdg-mime is a short shell script; a desktop that takes longer than this to
// answer gets xdg-open instead.
constexpr int query_timeout_ms = 3000;

} // namespace

QString default_text_application() {
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(query_timeout_ms)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // One id; some desktops list several, separated by semicolons.
    const QString answer = QString::fromUtf8(query.readAllStandardOutput());
    return answer.section(u'\n', 0, 0).section(u';', 0, 0).trimmed();
}

QStringList code_page_options(const QString& program_name) {
    // From each editor's --help. gedit passes the name to iconv, which knows
    // CP932; mousepad rejects "CP932" but reads "SHIFT_JIS" correctly; pluma
    // and xed accept only the names in their own list, where Japanese
    // Shift_JIS is "SHIFT_JIS"; kate and kwrite take a codec name, where
    // "Shift_JIS" is code page 932.
    if (program_name == u"gedit")
        return {QStringLiteral("--encoding=CP932")};
    if (program_name == u"mousepad" || program_name == u"pluma" || program_name == u"xed")
        return {QStringLiteral("--encoding=SHIFT_JIS")};
    if (program_name == u"kate" || program_name == u"kwrite")
        return {QStringLiteral("--encoding"), QStringLiteral("Shift_JIS")};
    return {};
}

ViewerCommand viewer_command(const QString& path) {
    const QString native_path = QDir::toNativeSeparators(path);
#ifdef Q_OS_WIN
    return {QStringLiteral("notepad.exe"), {native_path}};
#else
    const QString application = default_text_application();
    const auto exec = application.isEmpty() ? std::nullopt : desktop_entry_exec(application);
    if (auto command = exec ? exec_arguments(*exec, native_path) : std::nullopt) {
        const QStringList options = code_page_options(QFileInfo(command->front()).fileName());
        if (!options.isEmpty()) {
            const QString program = command->takeFirst();
            return {program, options + *command};
        }
    }
    return {QStringLiteral("xdg-open"), {native_path}};
#endif
}

ViewerOutcome open_record_viewer(FileSystem& fs, const QString& dir, ProcessLauncher& launcher) {
    const QString path = record_path(dir);
    ViewerOutcome outcome;
#ifndef Q_OS_WIN
    // The desktop's editors cannot open a file that does not exist yet;
    // Notepad offers to create it.
    if (!is_ordinary_file(fs, dir, QFileInfo(path).fileName())) {
        outcome.kind = ViewerOutcome::Kind::nothing_saved_yet;
        return outcome;
    }
#endif
    const ViewerCommand command = viewer_command(path);
    QString reason;
    if (!launcher.start_detached(command.program, command.arguments, reason)) {
        outcome.error = {path, reason};
        return outcome;
    }
    outcome.kind = ViewerOutcome::Kind::started;
    return outcome;
}

} // namespace varnelo
