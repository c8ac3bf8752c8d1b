#pragma once

#include <cstddef>
#include <cstdint>

using KDust = std::int64_t;     ///< nanoseconds
using KDtime = std::int64_t;    ///< seconds since the epoch
using KDtimeVRL = std::int64_t; ///< microseconds since the epoch
using KDoff = std::int64_t;

/// What `kdGetError` gives after a platform function has returned -1 or null.
enum KDErrorCode : int {
    KD_EACCES = 1,
    KD_EAGAIN = 5,
    KD_EBADF = 7,
    KD_EBUSY = 8,
    KD_EEXIST = 13,
    KD_EFBIG = 14,
    KD_EINVAL = 17,
    KD_EIO = 18,
    KD_EILSEQ = 19,
    KD_EISDIR = 21,
    KD_EMFILE = 22,
    KD_ENAMETOOLONG = 23,
    KD_ENOENT = 24,
    KD_ENOMEM = 25,
    KD_ENOSPC = 26,
    KD_ENOSYS = 27,
    KD_EPERM = 33,
    KD_ERANGE = 35,
};

void kdSetError(int code);
int kdGetError();

class KDThread;
