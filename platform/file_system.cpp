/*
 * Holds the process-wide file system: the native one, unless a ScopedFileSystem swaps in a
 * replacement until it is destroyed.
 */
#include "platform/file_system.h"

namespace varnelo {

namespace {

NativeFileSystem native;
FileSystem* current = &native;

} // namespace

FileSystem& file_system() {
    return *current;
}

// Nested scopes must end in reverse order, and the replacement must outlive its scope, since only
// the pointer is kept.
ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current) {
    current = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
    current = previous_;
}

} // namespace varnelo
