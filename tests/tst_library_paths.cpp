// Needs its own main: the paths must be restricted before the application
// object exists, as the program does.
#include "app/library_paths.h"
#include "platform/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    // A plugin directory named by the environment, which must not count either.
    QTemporaryDir planted;
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(planted.path()));
    const QString executable_dir = varnelo::executable_directory();
    varnelo::restrict_library_paths(executable_dir);
    QCoreApplication app(argc, argv);

    const QStringList expected{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    const QStringList paths = QCoreApplication::libraryPaths();
    int failures = 0;
    if (executable_dir != QDir(QCoreApplication::applicationDirPath()).canonicalPath()) {
        std::printf("FAIL: program directory %s, Qt says %s\n", qPrintable(executable_dir),
                    qPrintable(QCoreApplication::applicationDirPath()));
        ++failures;
    }
    if (paths != expected) {
        std::printf("FAIL: library paths are %s, expected only %s\n",
                    qPrintable(paths.join(QLatin1Char(':'))), qPrintable(expected.first()));
        ++failures;
    }
    // Programs started later (the record viewer) see the environment as it was.
    if (qgetenv("QT_PLUGIN_PATH") != QFile::encodeName(planted.path())) {
        std::printf("FAIL: QT_PLUGIN_PATH was not restored\n");
        ++failures;
    }
    std::printf("%d passed, %d failed\n", 3 - failures, failures);
    return failures == 0 ? 0 : 1;
}
