#pragma once

#include "pal/core/ListenerList.h"

/// Reacts to the device's shared storage coming and going. Called on the main thread.
class FileSystemMountEventHandler {
public:
    virtual ~FileSystemMountEventHandler() = default;

    virtual void onFileSystemUmountEvent() = 0;
    virtual void onFileSystemMountEvent() = 0;
};

/// Passes the platform's mount events to its handlers, in the order they were added. Main thread only.
class FileSystemMountEventDispatcher {
public:
    void addHandler(const vboost::weak_ptr<FileSystemMountEventHandler>& handler) { handlers_.addOnce(handler); }
    void removeHandler(const FileSystemMountEventHandler* handler) { handlers_.remove(handler); }

    void onFileSystemUmountEvent() const { handlers_.notify(&FileSystemMountEventHandler::onFileSystemUmountEvent); }
    void onFileSystemMountEvent() const { handlers_.notify(&FileSystemMountEventHandler::onFileSystemMountEvent); }

private:
    Pal::SnapshotWeakListenerList<FileSystemMountEventHandler> handlers_;
};
