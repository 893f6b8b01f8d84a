#pragma once

#include "platform/file_system.h"

#include <QString>

namespace varnelo {

struct ProgramDirectoryChoice {
    // Holds both stored files.
    QString dir;
    // Set at the one start that copied the stored files into `dir` from the
    // program's own directory, which could not be used.
    QString copied_from;
};

// The directory that holds both stored files: the program's own directory
// `executable_dir` (see executable_directory()) when files can be created
// there and it is not an installed copy's system directory; otherwise the
// user's application data directory, created when missing, never the working
// directory. When that per-user directory is first used while the program's
// directory holds stored files, they are copied over byte for byte. Stale
// temporary files of a killed save are removed from the chosen directory.
ProgramDirectoryChoice choose_program_directory(FileSystem& fs, const QString& executable_dir);

} // namespace varnelo
