// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Needs its own main: the paths must be restricted before the application
// object exists, as the program does; the checks run once it does.
#include "app/library_paths.h"
#include "platform/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What main() did before the application object was built.
struct BeforeTheApplication {
    bool planted_valid = false;
    QString planted;        // a plugin directory named by QT_PLUGIN_PATH
    QString executable_dir; // as the program finds it
};

} // namespace

class LibraryPathsTest : public QObject {
    Q_OBJECT
  public:
    explicit LibraryPathsTest(BeforeTheApplication before) : before_(std::move(before)) {}

  private slots:
    void initTestCase() { QVERIFY(before_.planted_valid); }

    void program_directory_is_the_one_qt_names() {
        QCOMPARE(before_.executable_dir,
                 QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    }

    // Neither the program's own directory nor the planted one is searched.
    void only_the_installed_plugins_are_searched() {
        QCOMPARE(QCoreApplication::libraryPaths(),
                 QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    }

    // Programs started later (the record viewer) see the environment as it was.
    void plugin_path_variable_is_restored() {
        QCOMPARE(qgetenv("QT_PLUGIN_PATH"), QFile::encodeName(before_.planted));
    }

  private:
    BeforeTheApplication before_;
};

int main(int argc, char* argv[]) {
    // A plugin directory named by the environment, which must not count either.
    QTemporaryDir planted;
    BeforeTheApplication before{planted.isValid(), planted.path(), {}};
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(planted.path()));
    before.executable_dir = varnelo::executable_directory();
    varnelo::restrict_library_paths(before.executable_dir);
    QCoreApplication app(argc, argv);
    LibraryPathsTest test(std::move(before));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_library_paths.moc"
