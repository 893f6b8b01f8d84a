/*
 * Starts a program without waiting for it, with standard input, output and error tied to the null
 * device, and hands back the process's error text when starting fails.
 */
#include "storage/process_launcher.h"

#include <QProcess>

namespace varnelo {

bool SystemProcessLauncher::start_detached(const QString& program, const QStringList& arguments,
                                           QString& error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    // `error` is written only on failure; on success the caller's string is left as it was.
    error = process.errorString();
    return false;
}

} // namespace varnelo
