#pragma once

#include "offline/Hierarchy.h"

/// Finds the archives that the user has copied onto the device.
namespace CacheDownload::UserCacheUtils {

struct Entry {
    std::string path;
    std::string name;
    std::optional<Hierarchy::Map> map; ///< Nothing when the file is not a map archive.
    bool unreadable = false;           ///< The medium failed a read, so whether it is a map archive is not known yet.
};

/// An entry for every ".zip" file in the directory.
std::vector<Entry> grabUserCaches(const std::string& dir);

} // namespace CacheDownload::UserCacheUtils
