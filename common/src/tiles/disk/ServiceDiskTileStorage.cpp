/*
 * Forwards each storage call to a Java client object, packing tiles into a Java array and reading
 * the answers back out of the same array. The service is started in the constructor and stopped in
 * the destructor, so the object's lifetime is that of its use of the service.
 */
#include "common/src/tiles/disk/ServiceDiskTileStorage.h"

#include <algorithm>

namespace Orvik::Manager::Disk {

namespace {

constexpr const char* CLIENT_CLASS = "vorlat/vorlatmaps/cache/TileStorageClient";
// The JNI descriptor of a method that takes an array of TileData and returns nothing.
constexpr const char* TAKES_TILES = "([Lvorlat/vorlatmaps/cache/TileData;)V";

} // namespace

// tileData_ is declared first and so is ready when started_ is computed. If it is not bound,
// startService is never called.
ServiceDiskTileStorage::ServiceDiskTileStorage(int scale, const std::string& language)
    : client_(Jni::newObject(Jni::findClass(CLIENT_CLASS), "(ILjava/lang/String;)V", scale, language))
    , started_(tileData_.isBound() && Jni::call<bool>(client_, "startService", "()Z"))
{}

ServiceDiskTileStorage::~ServiceDiskTileStorage()
{
    if (started_)
        Jni::call(client_, "stopService", "()V");
}

void ServiceDiskTileStorage::read(const InternalTileRequests& requests)
{
    // Failing every request first lets the early returns below, and elements that come back null,
    // leave a definite status and no stale result.
    for (const auto& request : requests) {
        request->status = TileStatus::FAILED;
        request->result.reset();
    }
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto tiles = tileData_.newArray(env, requests.size());
    if (!tiles)
        return;
    for (size_t i = 0; i < requests.size(); ++i)
        tileData_.put(env, tiles.get(), i, *requests[i]);
    if (!Jni::tryCall(client_, Jni::methodOf(client_, "readTiles", TAKES_TILES), tiles))
        return;

    for (size_t i = 0; i < requests.size(); ++i) {
        // Element i still belongs to request i, as the array was filled in the order of the
        // requests.
        if (const auto element = Jni::elementOf(env, tiles.get(), static_cast<jsize>(i))) {
            requests[i]->status = tileData_.statusOf(env, element.get());
            requests[i]->result = tileData_.blobOf(env, element.get());
        }
    }
}

void ServiceDiskTileStorage::write(const DiskTileWriteRequests& requests)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto tiles = tileData_.newArray(env, requests.size());
    if (!tiles)
        return;
    for (size_t i = 0; i < requests.size(); ++i) {
        // put takes a read request, so each tile to write is dressed up as one that was found.
        InternalTileRequest tile(requests[i]->id);
        tile.status = TileStatus::FOUND;
        tile.result = requests[i]->result;
        tileData_.put(env, tiles.get(), i, tile);
    }
    Jni::call(client_, "writeTiles", TAKES_TILES, tiles);
}

void ServiceDiskTileStorage::erase(int)
{
    Jni::call(client_, "erase", "()V");
}

uint64_t ServiceDiskTileStorage::size() const
{
    // A negative answer counts as 0; cast directly, -1 would become 18446744073709551615.
    return static_cast<uint64_t>(std::max<jlong>(0, Jni::call<jlong>(client_, "size", "()J")));
}

} // namespace Orvik::Manager::Disk
