// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/program_location.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

namespace varnelo {

// Limits where Qt looks for plugins to the system's Qt installation and the
// folders the user's own QT_PLUGIN_PATH names: nothing placed in the
// program's own folder (which may be shared and writable by others) or in
// the working directory is ever loaded, not even while the application
// object is being built, whatever those folders are named and whether or
// not /proc is mounted.
//
//     RestrictedLibraryPaths paths(argc, argv);
//     QApplication app(paths.argc(), paths.argv());
//     paths.application_built();
//
// Building the application object adds to the plugin paths the program's
// folder (or, where Qt cannot find the program file, the working
// directory), then takes back from them what was removed with
// setLibraryPaths() from the paths known before. So before it is built, the
// program's folder is made the working directory and known as ".", the
// program file named in the arguments Qt gets, and afterwards everything is
// put back and the paths set directly.
class RestrictedLibraryPaths {
  public:
    RestrictedLibraryPaths(int argc, char** argv);
    RestrictedLibraryPaths(const RestrictedLibraryPaths&) = delete;
    RestrictedLibraryPaths& operator=(const RestrictedLibraryPaths&) = delete;

    // What the application object is to be built with; they live as long as
    // this object.
    int& argc() { return argc_; }
    char** argv() { return argv_.data(); }

    void application_built();

    // The plugin paths in force from application_built() on.
    QStringList paths() const { return paths_; }

  private:
    QStringList paths_;
    QByteArray program_name_;
    std::vector<char*> argv_;
    int argc_ = 0;
    bool environment_set_ = false;
    QByteArray environment_;
    std::unique_ptr<WorkingDirectoryDetour> detour_;
};

} // namespace varnelo
