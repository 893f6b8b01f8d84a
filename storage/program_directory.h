#pragma once

#include <QString>

namespace varnelo {

// The directory that holds both stored files: the program's own directory
// (`application_dir`, without a trailing separator) when files can be created
// there, otherwise the user's application data directory, which is created
// when missing. An installed copy under /usr keeps its files per user.
QString choose_program_directory(const QString& application_dir);

} // namespace varnelo
