#include "storage/program_directory.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace varnelo {

namespace {

// Permission bits do not tell (root may write anywhere, a read-only mount
// refuses everyone), so try to create a file.
bool can_create_files_in(const QString& dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".varnelo-write-test-XXXXXX")));
    return probe.open();
}

} // namespace

QString choose_program_directory(const QString& application_dir) {
    if (can_create_files_in(application_dir))
        return application_dir;
    const QString data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data_dir);
    return data_dir;
}

} // namespace varnelo
