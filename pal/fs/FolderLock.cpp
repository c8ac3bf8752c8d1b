#include "pal/fs/FolderLock.h"

#include "pal/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr mode_t LOCK_FILE_PERMISSIONS = 0600;

bool lockWhole(int descriptor, int command)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(descriptor, command, &whole) == 0;
}

/// A lock of the open file, which no other descriptor of the process can drop by closing: the process's own code,
/// Java's included, may open and close the lock file as any other. A system that has no such locks gets the process's
/// lock, which a close of any of its descriptors on the file drops.
bool lockWhole(int descriptor)
{
#ifdef F_OFD_SETLK
    if (lockWhole(descriptor, F_OFD_SETLK))
        return true;
    if (errno != EINVAL)
        return false;
#endif
    return lockWhole(descriptor, F_SETLK);
}

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    const std::string path = folder + "/" + FILE_NAME;
    // Opening an existing file changes neither its contents nor its times, so a refused process leaves it as it was.
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LOCK_FILE_PERMISSIONS);
    if (descriptor_ < 0) {
        kdLogFormatMessage("FolderLock: cannot open %s (%s); the folder is not guarded", path.c_str(),
                           std::strerror(errno));
        return;
    }
    if (lockWhole(descriptor_)) {
        state_ = State::HELD;
        return;
    }
    if (errno == EACCES || errno == EAGAIN) {
        state_ = State::HELD_BY_ANOTHER_PROCESS;
    } else {
        kdLogFormatMessage("FolderLock: cannot lock %s (%s); the folder is not guarded", path.c_str(),
                           std::strerror(errno));
    }
    close(std::exchange(descriptor_, -1));
}

FolderLock::~FolderLock()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}
