#pragma once

#include "pal/fs/FileSystem.h"

struct stat;

// Files and directories on real paths. The open functions give null, and set the thread's error, when they fail.

/// Every call is one system call.
std::unique_ptr<KDFile> palOpenUnbufferedFile(const std::string& realPath, const char* mode);

/// A stream of the C library, which gets the mode as it is.
std::unique_ptr<KDFile> palOpenBufferedFile(const std::string& realPath, const char* mode);

std::unique_ptr<KDDir> palOpenDir(const std::string& realPath);

/// The OpenKODE code of an `errno` value; 0 for one that has none.
int palSYStoKD(int systemError);

/// Passes on the result of a system call, after turning the `errno` of a negative one into the thread's error.
int palChecked(int result);

KDStat palToKDStat(const struct stat& status);
