// Mounts the directories that Java names, from start-up to shutdown, and follows the shared storage as it comes and
// goes.

#include "pal/core/Clock.h"
#include "pal/core/CoreClass.h"
#include "pal/core/Event.h"
#include "pal/core/Immortal.h"
#include "pal/core/Platform.h"
#include "pal/fs/AssetsFileSystem.h"
#include "pal/fs/FolderLock.h"
#include "pal/fs/RootFileSystem.h"

#include <memory>

namespace {

/// Empty when Java has none.
std::string rootOf(PALMountPoint point)
{
    return Pal::callCore<std::string>("getRootForFileSystem", "(I)Ljava/lang/String;", static_cast<jint>(point));
}

std::optional<AssetsFileSystem::Extent> locateAsset(const std::string& name)
{
    const auto answer = Pal::callCore<jintArray>("getAssetOffsetAndLength", "(Ljava/lang/String;)[I", name);
    if (!answer)
        return std::nullopt;
    const std::vector<jint> values = Jni::toVector(kdGetJNIEnvVRL(), answer.get());
    if (values.size() < 2)
        return std::nullopt;
    return AssetsFileSystem::Extent{.offset = values[0], .length = values[1]};
}

std::shared_ptr<POSIXFileSystem> posixFileSystemAt(PALMountPoint point)
{
    std::string root = rootOf(point);
    if (root.empty())
        return nullptr;
    auto fileSystem = std::make_shared<POSIXFileSystem>(std::move(root), POSIXFileSystem::linksAt(point));
    return fileSystem->fsAssureRootExists() ? fileSystem : nullptr;
}

bool tryToMountPosixFileSystem(PALMountPoint point)
{
    auto fileSystem = posixFileSystemAt(point);
    if (!fileSystem)
        return false;
    rootFs().rfsMount(point, std::move(fileSystem));
    return true;
}

/// One lock, in the data folder, guards all that the process writes: a process that another one keeps out mounts
/// nothing, so it writes neither there nor in its temporary, removable or shared folders. Other applications read the
/// common caches on the shared storage, and nothing locks those. Held from the mounting to the unmounting.
std::unique_ptr<FolderLock>& dataFolderLock()
{
    return Pal::immortal<std::unique_ptr<FolderLock>>();
}

bool holdsDataFolder(const POSIXFileSystem& data)
{
    auto lock = std::make_unique<FolderLock>(data.getRealPath(""));
    if (lock->state() == FolderLock::State::HELD_BY_ANOTHER_PROCESS)
        return false;
    dataFolderLock() = std::move(lock);
    return true;
}

} // namespace

std::string palFileSystemInit()
{
    auto data = posixFileSystemAt(PALMountPoint::DATA);
    if (data && !holdsDataFolder(*data))
        return data->getRealPath("");
    if (std::string package = rootOf(PALMountPoint::ASSETS); !package.empty())
        rootFs().rfsMount(PALMountPoint::ASSETS, std::make_shared<AssetsFileSystem>(std::move(package), locateAsset));
    if (data)
        rootFs().rfsMount(PALMountPoint::DATA, std::move(data));
    for (const auto point : {PALMountPoint::TEMP, PALMountPoint::REMOVABLE, PALMountPoint::SHARED})
        tryToMountPosixFileSystem(point);
    return {};
}

void palFileSystemDone()
{
    rootFs().initMountPoints();
    dataFolderLock().reset();
}

namespace {

/// Delivers at once, so that listeners can close their files while the storage is still there.
void onFSEvent(KDEventType type)
{
    kdPostEvent(Pal::createEvent(type, nullptr, kdGetTimeUST()));
    palDeliverEvents();
}

void unmountSharedFileSystem()
{
    if (!palIsRunning())
        return;
    onFSEvent(KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL);
    rootFs().rfsUmount(PALMountPoint::SHARED);
}

/// Nothing is mounted while the platform is down, also not after a start that another process's lock refused.
void mountSharedFileSystem()
{
    if (!palIsRunning())
        return;
    if (rootFs().mountedAt(PALMountPoint::SHARED))
        unmountSharedFileSystem();
    if (tryToMountPosixFileSystem(PALMountPoint::SHARED))
        onFSEvent(KD_EVENT_FS_MOUNTED_VRL);
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_mountSharedFileSystem(JNIEnv*, jclass)
{
    Jni::guarded(mountSharedFileSystem);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_unmountSharedFileSystem(JNIEnv*, jclass)
{
    Jni::guarded(unmountSharedFileSystem);
}

/// For storage that has changed without warning: its listeners are not told that the old one goes.
extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_remountSharedFileSystem(JNIEnv*, jclass)
{
    Jni::guarded([] {
        if (!palIsRunning())
            return;
        rootFs().rfsUmount(PALMountPoint::SHARED);
        mountSharedFileSystem();
    });
}
