/*
 * Mounts folders of a temporary directory at the engine's virtual roots and a resource package at
 * the assets point, all without Java. The constructor sets up both, setResourcePackage replaces
 * the package, and the destructor resets the mount points.
 */
#include "tests/support/ScratchMounts.h"

#include "pal/core/Platform.h"
#include "pal/fs/AssetsFileSystem.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/support/Checkout.h"

namespace Testing {
namespace {

constexpr const char* PACKAGE_NAME = "vorlatmaps.pak";

/// Without a length, the package is the whole file.
void mountPackage(const std::filesystem::path& file, int64_t offset = 0, std::optional<int64_t> length = {})
{
    // Runs at lookup, not at mounting, and asks for the file's size even when a length is given,
    // so the file must still exist then.
    const auto locate = [=](const std::string& name) -> std::optional<AssetsFileSystem::Extent> {
        if (name != PACKAGE_NAME)
            return std::nullopt;
        return AssetsFileSystem::Extent{offset,
                                        length.value_or(static_cast<int64_t>(std::filesystem::file_size(file)))};
    };
    rootFs().rfsMount(PALMountPoint::ASSETS, std::make_shared<AssetsFileSystem>(file, locate));
}

} // namespace

ScratchMounts::ScratchMounts()
{
    for (const char* root : {"/data", "/tmp", "/removable", "/shared"}) {
        std::filesystem::create_directories(realPath(root));
        const PALMountPoint point = PALRootFileSystem::getMountPointAndPath(root).mountPoint;
        rootFs().rfsMount(point, std::make_shared<POSIXFileSystem>(realPath(root), POSIXFileSystem::linksAt(point)));
    }
    kdSetStringVRL(KD_STRING_APP_ID_VRL, "vorlatmaps");
    mountPackage(buildFolder() / PACKAGE_NAME);
}

ScratchMounts::~ScratchMounts()
{
    // Comes before folder_ is destroyed, so the scratch mounts are reset while their files still
    // exist.
    rootFs().initMountPoints();
}

std::filesystem::path ScratchMounts::realPath(std::string_view virtualPath) const
{
    // The roots lie deep enough for the engine's "../.." to stay inside the temporary folder.
    const std::string_view inner = PALRootFileSystem::getMountPointAndPath(virtualPath).path;
    // Three letters tell the roots apart: "/data/settings" goes below "dat/app/files",
    // "/removable" below "rem/app/files". The += adds no separator of its own.
    return (folder_.path() / virtualPath.substr(1, 3) / "app/files") += inner;
}

void ScratchMounts::setResourcePackage(std::string_view bytes, size_t offset)
{
    const std::filesystem::path file = folder_.path() / "application.apk";
    // Filler on both sides shows up when a read leaves the package: "ab" at offset 4 is stored as
    // "####ab####" and mounted as 2 bytes from 4.
    writeFile(file, std::string(offset, '#').append(bytes).append(offset, '#'));
    mountPackage(file, static_cast<int64_t>(offset), std::ssize(bytes));
}

} // namespace Testing
