#pragma once

#include <QString>

namespace varnelo {

// Why a file could not be read or written, for the operator, from the
// system's error number (errno): Japanese for the failures an operator
// meets on a shop-floor desktop (no space, no permission, a read-only or
// missing disk, a folder in the file's place, a quota, a size limit); the
// system's own text for anything else. The message box that shows it names
// the file.
QString file_error_reason(int error_number);

} // namespace varnelo
