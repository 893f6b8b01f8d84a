// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Needs its own main: the paths must be restricted around the building of
// the application object, as the program does; the checks run once it
// exists. (Plugins planted beside the program are tried on the program
// itself: planted_plugin.sh.)
#include "app/library_paths.h"
#include "platform/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// What main() saw before the application object was built.
struct BeforeTheApplication {
    bool planted_valid = false;
    QString planted;           // a plugin directory named by QT_PLUGIN_PATH
    QString working_directory; // as the program was started in
};

} // namespace

class LibraryPathsTest : public QObject {
    Q_OBJECT
  public:
    explicit LibraryPathsTest(BeforeTheApplication before) : before_(std::move(before)) {}

  private slots:
    void initTestCase() { QVERIFY(before_.planted_valid); }

    // Qt was told of the same program file the program found.
    void program_directory_is_the_one_qt_names() {
        QCOMPARE(varnelo::executable_directory(),
                 QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    }

    // The same again over memory that held slashes: the name read into it
    // ends where the name does.
    void program_directory_is_found_over_dirty_memory() {
        for (int i = 0; i < 8; ++i) {
            QByteArray dirt(4096, '/');
            QVERIFY(dirt.endsWith('/'));
        }
        QCOMPARE(varnelo::executable_directory(),
                 QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    }

    // The user's own plugin directory stays searched; the program's own
    // directory is not.
    void only_the_users_and_the_installed_plugins_are_searched() {
        const QStringList expected{
            QDir(before_.planted).canonicalPath(),
            QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath()};
        QCOMPARE(QCoreApplication::libraryPaths(), expected);
        QVERIFY(!QCoreApplication::libraryPaths().contains(varnelo::executable_directory()));
    }

    // Programs started later (the record viewer) see the environment as it
    // was, in the working directory the program was started in.
    void environment_and_working_directory_are_restored() {
        QCOMPARE(qgetenv("QT_PLUGIN_PATH"), QFile::encodeName(before_.planted));
        QCOMPARE(QDir::currentPath(), before_.working_directory);
    }

    // Where the user named no plugin folder, programs started later are
    // given none either: a "." there would be their own working directory.
    void an_unset_plugin_path_stays_unset() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
        QProcess started;
        started.setProcessEnvironment(environment);
        started.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--environment-once-built")});
        QVERIFY(started.waitForFinished(60000));
        QCOMPARE(started.exitCode(), 0);
        QCOMPARE(started.readAllStandardOutput().trimmed(), QByteArray("QT_PLUGIN_PATH unset"));
    }

  private:
    BeforeTheApplication before_;
};

// Run by an_unset_plugin_path_stays_unset: builds the application object as
// the program does and tells whether QT_PLUGIN_PATH is set afterwards.
int tell_plugin_path_once_built(int argc, char* argv[]) {
    varnelo::RestrictedLibraryPaths paths(argc, argv);
    QCoreApplication app(paths.argc(), paths.argv());
    paths.application_built();
    std::fputs(qEnvironmentVariableIsSet("QT_PLUGIN_PATH") ? "QT_PLUGIN_PATH set\n"
                                                           : "QT_PLUGIN_PATH unset\n",
               stdout);
    return 0;
}

int main(int argc, char* argv[]) {
    if (argc == 2 && qstrcmp(argv[1], "--environment-once-built") == 0)
        return tell_plugin_path_once_built(argc, argv);
    QTemporaryDir planted;
    BeforeTheApplication before{planted.isValid(), planted.path(), QDir::currentPath()};
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(planted.path()));
    varnelo::RestrictedLibraryPaths paths(argc, argv);
    QCoreApplication app(paths.argc(), paths.argv());
    paths.application_built();
    LibraryPathsTest test(std::move(before));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_library_paths.moc"
