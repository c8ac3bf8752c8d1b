/*
 * Connects the native methods of the Java service to C++ storages. startService publishes one
 * shared Service, which holds the field ID and tile bindings that the other calls need;
 * Storage.init then builds a storage and keeps its pointer in the Java object's nativeObject
 * field. Later calls go through withStorage, which fetches both and runs an action on them. Each
 * storage should be shut down before stopService, since without a running service its pointer is
 * no longer looked up and it is not destroyed.
 */
#include "common/src/tiles/disk/JavaTileData.h"
#include "common/src/tiles/disk/PlatformDiskTileStorage.h"

#include <mutex>

// The service's side of the tile-storage service. Each Java `Storage` owns one native storage and is used by one thread
// at a time. Before `startService`, after `stopService` and after `shutdown`, calls do nothing.

namespace {

using namespace Orvik::Manager;
using Disk::DiskTileStorage;
using Disk::JavaTileData;

/// What the service knows of its Java classes between start and stop.
class Service {
public:
    static void start(JNIEnv* env)
    {
        auto service = std::make_shared<Service>(env);
        // Published only when complete. If a class or field is missing, whatever was running
        // before stays in place.
        if (service->nativeObject_ && service->tileData_.isBound())
            publish(std::move(service));
    }

    static void stop() { publish(nullptr); }

    /// Null while stopped. A call under way keeps its service through a stop on another thread.
    static std::shared_ptr<const Service> running()
    {
        const std::lock_guard lock(mutex_);
        return running_;
    }

    explicit Service(JNIEnv* env) : storageClass_(Jni::findClass("vorlat/vorlatmaps/cache/TileStorageService$Storage"))
    {
        // A field ID is valid only while its class stays loaded, which the global reference in
        // storageClass_ ensures.
        if (storageClass_)
            nativeObject_ = env->GetFieldID(storageClass_.get(), "nativeObject", "J");
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        Jni::clearException(env);
    }

    // `owner` must be a Java `Storage`, as the field ID belongs to that class. The result is still
    // owned by the Java object.
    DiskTileStorage* storageOf(JNIEnv* env, jobject owner) const
    {
        return Jni::fromHandle<DiskTileStorage>(env->GetLongField(owner, nativeObject_));
    }

    /// Destroys the storage that the Java object had before.
    void setStorage(JNIEnv* env, jobject owner, std::unique_ptr<DiskTileStorage> storage) const
    {
        // Takes over the old pointer but destroys it only on return, when the field already holds
        // the new one. From release on, the field is the sole owner of the new storage.
        const std::unique_ptr<DiskTileStorage> previous(storageOf(env, owner));
        env->SetLongField(owner, nativeObject_, Jni::toHandle(storage.release()));
    }

    void readTiles(JNIEnv* env, DiskTileStorage& storage, jobjectArray tiles) const
    {
        InternalTileRequests requests;
        // Null elements get no request, so the array index of each request is kept: for a tile, a
        // null and a tile, positions is {0, 2} and requests[1] answers element 2.
        std::vector<jsize> positions;
        for (jsize i = 0; i < Jni::lengthOf(env, tiles); ++i) {
            if (const auto element = Jni::elementOf(env, tiles, i)) {
                requests.push_back(vboost::make_shared<InternalTileRequest>(tileData_.idOf(env, element.get())));
                requests.back()->onlyCheck = tileData_.isOnlyCheck(env, element.get());
                positions.push_back(i);
            }
        }
        storage.read(requests);
        for (size_t i = 0; i < requests.size(); ++i) {
            if (const auto element = Jni::elementOf(env, tiles, positions[i]))
                tileData_.answer(env, element.get(), *requests[i]);
        }
    }

    void writeTiles(JNIEnv* env, DiskTileStorage& storage, jobjectArray tiles) const
    {
        DiskTileWriteRequests requests;
        for (jsize i = 0; i < Jni::lengthOf(env, tiles); ++i) {
            const auto element = Jni::elementOf(env, tiles, i);
            // Elements that are null or carry no blob are left out of the write.
            if (auto blob = element ? tileData_.blobOf(env, element.get()) : nullptr) {
                requests.push_back(vboost::make_shared<CombinedDiskTileWriteRequest>(
                    CombinedDiskTileWriteRequest{.id = tileData_.idOf(env, element.get()), .result = std::move(blob)}));
            }
        }
        storage.write(requests);
    }

private:
    static void publish(std::shared_ptr<const Service> service)
    {
        const std::lock_guard lock(mutex_);
        // After the swap the parameter holds the old service. It is destroyed after the lock is
        // released, so the release of its Java references does not happen under the mutex.
        running_.swap(service);
    }

    static inline std::mutex mutex_;
    static inline std::shared_ptr<const Service> running_;

    Jni::GlobalRef<jclass> storageClass_;
    jfieldID nativeObject_ = nullptr;
    JavaTileData tileData_;
};

template <class Action>
void withStorage(JNIEnv* env, jobject owner, Action action)
{
    Jni::guarded([&] {
        // This local pointer keeps the service alive until the action ends, even if stopService
        // runs on another thread meanwhile.
        const auto service = Service::running();
        if (DiskTileStorage* storage = service ? service->storageOf(env, owner) : nullptr)
            action(*service, *storage);
    });
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_startService(JNIEnv* env, jobject)
{
    Jni::guarded([&] {
        Jni::obtainJavaVM(env);
        // Starting again replaces the running service; calls already under way finish with the old
        // one.
        Service::start(env);
    });
}

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_stopService(JNIEnv*, jobject)
{
    Jni::guarded(Service::stop);
}

// In JNI names `_00024` stands for `$`, which joins the nested class Storage to
// TileStorageService. Renaming the Java class, or moving it to another package, breaks the link.
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_init(JNIEnv* env, jobject self,
                                                                                         jint scale, jstring language)
{
    Jni::guarded([&] {
        // Without a running service no storage is built, and later calls on this object find none.
        if (const auto service = Service::running())
            service->setStorage(env, self,
                                Disk::PlatformDiskTileStorage::createServer(scale, Jni::toUtf8(env, language)));
    });
}

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_shutdown(JNIEnv* env, jobject self)
{
    // The storage passed in is destroyed inside this action, so it must not be used after
    // setStorage.
    withStorage(env, self, [&](const Service& service, DiskTileStorage&) { service.setStorage(env, self, nullptr); });
}

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_erase(JNIEnv* env, jobject self)
{
    // The mode reaches every storage behind the proxy, where SmartDiskTileStorage ignores it.
    withStorage(env, self, [](const Service&, DiskTileStorage& storage) { storage.erase(-1); });
}

JNIEXPORT jlong JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_size(JNIEnv* env, jobject self)
{
    // Stays 0 when there is no service or no storage.
    jlong size = 0;
    withStorage(env, self,
                [&](const Service&, DiskTileStorage& storage) { size = static_cast<jlong>(storage.size()); });
    return size;
}

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_readTiles(JNIEnv* env, jobject self,
                                                                                              jobjectArray tiles)
{
    withStorage(env, self,
                [&](const Service& service, DiskTileStorage& storage) { service.readTiles(env, storage, tiles); });
}

JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_cache_TileStorageService_00024Storage_writeTiles(JNIEnv* env,
                                                                                               jobject self,
                                                                                               jobjectArray tiles)
{
    withStorage(env, self,
                [&](const Service& service, DiskTileStorage& storage) { service.writeTiles(env, storage, tiles); });
}

} // extern "C"
