#pragma once

#include "pal/fs/FileSystem.h"

struct stat;

// Files and directories on real paths, or on names inside an open directory (AT_FDCWD for a real path). The open
// functions give null, and set the thread's error, when they fail.

/// Every call is one system call. With `refuseLinks`, a link in the name's place is not followed, and what is neither
/// a regular file nor a directory is refused without waiting for a peer: a pipe opens as if it had one.
std::unique_ptr<KDFile> palOpenUnbufferedFileAt(int directory, const std::string& name, const char* mode,
                                                bool refuseLinks);

/// A stream of the C library, which gets the mode as it is.
std::unique_ptr<KDFile> palOpenBufferedFile(const std::string& realPath, const char* mode);

std::unique_ptr<KDDir> palOpenDirAt(int directory, const std::string& name, bool refuseLinks);

/// Fails with KD_EACCES for what is neither a regular file nor a directory.
int palRefuseSpecialFile(const struct stat& status);

/// The OpenKODE code of an `errno` value; 0 for one that has none.
int palSYStoKD(int systemError);

/// Passes on the result of a system call, after turning the `errno` of a negative one into the thread's error.
int palChecked(int result);

/// The same for an open that refuses links: a link, or a pipe that has no reader, gives KD_EACCES, as other refused
/// entries do.
int palCheckedOpen(int result, bool refuseLinks);

KDStat palToKDStat(const struct stat& status);

/// The ways of renaming without replacing a file, in the order in which they are tried: each serves a medium that lacks
/// the one before. Each gives -1 and sets `errno` as a system call does: EEXIST where the target's name is taken.
enum class PalNoReplace {
    REFUSING_RENAME, ///< A rename that the kernel refuses onto a taken name.
    LINK,            ///< A second name, which cannot be made where the target's is taken, and the first one unlinked.
    /// A new file made under the target's name, the bytes copied into it and the first name unlinked. Until the call
    /// returns the target holds part of the bytes, and a kill meanwhile leaves it so. A program that opens the name
    /// meanwhile writes into the copy, as it would into a renamed file; where it writes before the copy is whole, the
    /// call fails with EEXIST and leaves the file to it.
    COPY_INTO_NEW_FILE,
};

int palRenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to, PalNoReplace way);

/// Tries each way in turn until one is supported.
int palRenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to);
