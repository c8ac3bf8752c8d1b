/*
 * Moves the contents of each directory that has no scale yet into a "100" inside it, and then
 * removes the directories this has emptied. For the download base "/a/b/c/d/" the directories
 * looked at are those directly in "/a/b/", "c" among them. Files are renamed one at a time, going
 * down the tree, so the directories are left behind and need the second pass.
 */
#include "offline/ScaleDirectories.h"

#include "common/src/util/Logger.h"
#include "offline/Housekeeping.h"

namespace CacheDownload {

namespace {

/// "/a/b/" for both "/a/b/c/d" and "/a/b/c/d/". Nothing when the path is too short to have that.
std::optional<std::string> twoLevelsUp(std::string_view path)
{
    // Otherwise the first search would find the trailing slash and use up a level on it.
    if (path.ends_with('/'))
        path.remove_suffix(1);
    for (int level = 0; level < 2; ++level) {
        const std::size_t separator = path.rfind('/');
        // The root is never the answer: "/a/b" becomes "/a" at the first level, and at the second
        // its only slash is at 0.
        if (separator == std::string_view::npos || separator == 0)
            return std::nullopt;
        path = path.substr(0, separator);
    }
    return std::string(path) + '/';
}

void moveDir(const std::string& source, const std::string& destination)
{
    // Must be listed before the destination is made: that lies inside the source, and a "100" in
    // the listing would be moved into itself without end.
    const DirectoryListing listing = listDirectory(source);
    if (!listing.complete)
        Logger::log(Logger::LEVEL_WARNING, "moveDir: can't open dir %s", source.c_str());
    kdMkdirAllVRL(destination.c_str());
    for (const std::string& name : listing.files)
        kdRename((source + name).c_str(), (destination + name).c_str());
    for (const std::string& name : listing.directories)
        moveDir(source + name + '/', destination + name + '/');
}

/// Only empty directories go, so a file that could not be moved is not lost.
void removeAllDirsInDirBesidesDir(const std::string& dir, const std::string& kept)
{
    const DirectoryListing tree = listTree(dir);
    if (!tree.complete)
        Logger::log(Logger::LEVEL_WARNING, "removeAllDirsInDirBesidesDir: can't open dir %s", dir.c_str());
    for (auto name = tree.directories.rbegin(); name != tree.directories.rend(); ++name) {
        // With the slash added, "100" itself and all below it match the kept path, while a "1000"
        // does not.
        if (!(dir + *name + '/').starts_with(kept))
            kdRmdir((dir + *name).c_str());
    }
}

} // namespace

void moveOldDirectoriesToScale(const std::string& downloadBaseDir)
{
    const auto base = twoLevelsUp(downloadBaseDir);
    if (!base)
        return;
    for (const std::string& name : listDirectory(*base).directories) {
        const std::string dir = *base + name + '/';
        // Either scale marks a directory as converted, so a second run passes it by.
        if (isDirectory(dir + "100") || isDirectory(dir + "200"))
            continue;
        moveDir(dir, dir + "100/");
        removeAllDirsInDirBesidesDir(dir, dir + "100/");
    }
}

} // namespace CacheDownload
