#pragma once

#include <string>

/// Marks a folder as the one that this process writes, as embedded stores do with a lock file: an advisory lock on a
/// file in it, which the system drops when the lock is destroyed or however the process ends, killed included. Only the
/// lock file is locked, so anyone may still read the folder. Taken on the main thread at start-up, and held until the
/// platform shuts down.
class FolderLock {
public:
    static constexpr const char* FILE_NAME = "lock";

    /// `HELD_BY_ANOTHER_PROCESS` changes nothing in the folder. `UNLOCKED` is a folder that can give no lock, such as a
    /// file system without locks or a lock file that cannot be made; it is logged and then used as before, unguarded.
    enum class State { HELD, HELD_BY_ANOTHER_PROCESS, UNLOCKED };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    [[nodiscard]] State state() const { return state_; }

private:
    int descriptor_ = -1;
    State state_ = State::UNLOCKED;
};
