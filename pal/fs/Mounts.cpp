// Mounts the directories that Java names, from start-up to shutdown, and follows the shared storage as it comes and
// goes.

#include "pal/core/Clock.h"
#include "pal/core/CoreClass.h"
#include "pal/core/Event.h"
#include "pal/core/Platform.h"
#include "pal/fs/AssetsFileSystem.h"
#include "pal/fs/RootFileSystem.h"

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

bool tryToMountPosixFileSystem(PALMountPoint point)
{
    std::string root = rootOf(point);
    if (root.empty())
        return false;
    auto fileSystem = std::make_shared<POSIXFileSystem>(std::move(root), POSIXFileSystem::linksAt(point));
    if (!fileSystem->fsAssureRootExists())
        return false;
    rootFs().rfsMount(point, std::move(fileSystem));
    return true;
}

void palFileSystemInit()
{
    if (std::string package = rootOf(PALMountPoint::ASSETS); !package.empty())
        rootFs().rfsMount(PALMountPoint::ASSETS, std::make_shared<AssetsFileSystem>(std::move(package), locateAsset));
    for (const auto point : {PALMountPoint::DATA, PALMountPoint::TEMP, PALMountPoint::REMOVABLE, PALMountPoint::SHARED})
        tryToMountPosixFileSystem(point);
}

void palFileSystemDone()
{
    rootFs().initMountPoints();
}

[[maybe_unused]] const bool HOOKED =
    kdAddPalCallbacksVRL(palFileSystemInit, palFileSystemDone, KD_HOOK_FILE_SYSTEM_VRL);

/// Delivers at once, so that listeners can close their files while the storage is still there.
void onFSEvent(KDEventType type)
{
    kdPostEvent(Pal::createEvent(type, nullptr, kdGetTimeUST()));
    palDeliverEvents();
}

void unmountSharedFileSystem()
{
    onFSEvent(KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL);
    rootFs().rfsUmount(PALMountPoint::SHARED);
}

void mountSharedFileSystem()
{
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
        rootFs().rfsUmount(PALMountPoint::SHARED);
        mountSharedFileSystem();
    });
}
