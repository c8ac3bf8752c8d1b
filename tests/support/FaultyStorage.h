#pragma once

#include "pal/fs/RootFileSystem.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Testing {

/// While it lives, it stands in front of what is mounted at a point and makes chosen changes fail with KD_ENOSPC.
/// A change is a write, a flush, the opening or closing of a file for writing, or a call that alters a folder. The
/// first write to fail stores half of its bytes. Files that were open before it are out of its reach.
///
///     for (int n = 0;; ++n) {
///         FaultyStorage storage(PALMountPoint::DATA);
///         storage.failOnce(n);
///         save();
///         if (!storage.hasFailed())
///             break;
///         ...
///     }
class FaultyStorage {
public:
    explicit FaultyStorage(PALMountPoint point) : FaultyStorage({point}) {}

    /// One count of changes over several mount points: a process killed at the Nth change, wherever it falls.
    explicit FaultyStorage(std::initializer_list<PALMountPoint> points);
    ~FaultyStorage();
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

    /// Lets that many more changes pass, and fails the next.
    void failOnce(int passing);

    /// The same, and every change after it fails too: a full medium, or the moment the process was killed.
    void failFrom(int passing);

    /// Every read of a file opened from now on fails, as on a medium with a bad sector, until heal(); or only of those
    /// whose paths end so.
    void failReads(std::string pathEnd = {});

    /// Every file opened for reading from now on ends halfway, without an error, though its size says more: as one
    /// that another writer cuts while it is read. Until heal(); or only those whose paths end so.
    void endReadsEarly(std::string pathEnd = {});

    void heal();

    /// Whether the fault that was last asked for has happened.
    [[nodiscard]] bool hasFailed() const;

private:
    class FileSystem;

    struct Mount {
        PALMountPoint point;
        std::shared_ptr<PALFileSystem> real;
        std::shared_ptr<FileSystem> faulty;
    };

    std::vector<Mount> mounts_;
};

} // namespace Testing
