#pragma once

#include <QString>
#include <optional>

namespace varnelo {

// A stored file that could not be created, read or written: which file, and
// the system's reason. Nothing on disk has changed when one is returned.
struct StorageError {
    QString path;
    QString reason;
};

// Empty on success.
using StorageStatus = std::optional<StorageError>;

} // namespace varnelo
