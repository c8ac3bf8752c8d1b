#pragma once

#include "offline/Hierarchy.h"

#include <unordered_map>

/// Finds the archives that the user has copied onto the device.
namespace CacheDownload::UserCacheUtils {

struct Entry {
    std::string path;
    std::string name;
    std::optional<Hierarchy::Map> map; ///< Nothing when the file is not a map archive.
    bool unreadable = false;           ///< The medium failed a read, so whether it is a map archive is not known yet.
};

/// Looks at the ".zip" files of the user's folder, and remembers those that it leaves where they are: a file that is
/// not a map archive, or whose name is too long to come back from where the archive would wait. Each of those is
/// reported once in the log, and not read again while it stays as it is; the user's file is never changed. Lives on
/// the manager's thread, for the manager's life.
class Finder {
public:
    /// An entry for each file that is a map archive or that the medium failed to read. `waitingDir` is where an
    /// archive that is not installed waits to be given back.
    std::vector<Entry> grabUserCaches(const std::string& dir, const std::string& waitingDir);

private:
    /// What tells an unchanged file; nothing for one that cannot even be examined.
    struct Stamp {
        int64_t size = 0;
        int64_t modificationTime = 0;
        int32_t modificationNanoseconds = 0;

        bool operator==(const Stamp&) const = default;
    };

    std::optional<Entry> lookAt(const std::string& dir, const std::string& waitingDir, const std::string& name);
    void passOver(const std::string& path, std::optional<Stamp> stamp, const char* reason);

    std::unordered_map<std::string, std::optional<Stamp>> passedOver_; ///< By path.
};

} // namespace CacheDownload::UserCacheUtils
