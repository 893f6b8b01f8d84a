// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/file_system.h"

#include <QList>

// The native file system, keeping a list of the handles its caller opened and
// has not closed yet, so that a test can show that every one was closed: a
// handle left open holds a file, or the save lock, until the program ends.
class HandleCountingFileSystem : public varnelo::NativeFileSystem {
  public:
    using NativeHandle = varnelo::NativeHandle;
    using SystemStatus = varnelo::SystemStatus;
    using DirectoryHandle = varnelo::DirectoryHandle;

    SystemStatus open_directory(const QString& path, NativeHandle& directory) override {
        auto status = NativeFileSystem::open_directory(path, directory);
        return opened(status, directory);
    }
    SystemStatus close_directory(NativeHandle directory) override {
        open_handles.removeOne(directory);
        return NativeFileSystem::close_directory(directory);
    }
    SystemStatus open_for_reading(const DirectoryHandle& dir, const QString& name,
                                  NativeHandle& file) override {
        auto status = NativeFileSystem::open_for_reading(dir, name, file);
        return opened(status, file);
    }
    SystemStatus create_new(const DirectoryHandle& dir, const QString& name,
                            NativeHandle& file) override {
        auto status = NativeFileSystem::create_new(dir, name, file);
        return opened(status, file);
    }
    SystemStatus open_lock_file(const DirectoryHandle& dir, const QString& name,
                                const QString& like, NativeHandle& file) override {
        auto status = NativeFileSystem::open_lock_file(dir, name, like, file);
        return opened(status, file);
    }
    SystemStatus close(NativeHandle file) override {
        open_handles.removeOne(file);
        return NativeFileSystem::close(file);
    }

    QList<NativeHandle> open_handles;

  private:
    // Called after the opening call, so that `handle` is what it gave.
    SystemStatus opened(SystemStatus status, NativeHandle handle) {
        if (!status && handle != varnelo::invalid_handle)
            open_handles << handle;
        return status;
    }
};
