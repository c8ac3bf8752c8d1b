/*
 * Exercises the tile storages from outside: tiles go in through write and come back through find,
 * and the files left on disk are checked as well. The DiskTileStorages tests run on a temporary
 * folder whose subfolders are mounted as further roots, so one file can be reached by two paths.
 * The StorageService tests go through JNI to a Java singleton instead, and choose first whether it
 * is available. Storages made as temporaries end with their statement, so what follows opens the
 * tiles afresh from disk.
 */
#include "common/src/tiles/disk/PlatformDiskTileStorage.h"
#include "common/src/tiles/disk/ProxyDiskTileStorage.h"
#include "common/src/tiles/disk/ServiceDiskTileStorage.h"
#include "common/src/tiles/disk/SimpleDiskTileStorage.h"
#include "common/src/tiles/disk/SmartDiskTileStorage.h"
#include "tests/common/src/tiles/disk/CacheTest.h"
#include "tests/support/AnotherApplication.h"
#include "tests/support/HostTest.h"

using namespace Orvik::Manager::Disk;
using namespace Testing;
using Orvik::Manager::TileStatus;

namespace {

// A and B differ in layer, so they land in different files: a storage that holds both has two, and
// A's is 1/10/000.
constexpr Orvik::TileID A{.x = 1, .y = 2, .zoom = 10, .layer = 1};
constexpr Orvik::TileID B{.x = 700, .y = 2, .zoom = 10, .layer = 2};

/// Empty when the tile is not found.
Blob find(DiskTileStorage& storage, const Orvik::TileID& id)
{
    // The request is shared with the storage, which fills in status and result; they are looked at
    // once read has returned.
    const auto request = readRequest(id);
    storage.read({request});
    EXPECT_EQ(request->status, request->result ? TileStatus::FOUND : TileStatus::NOT_FOUND);
    // A stored blob of no bytes would look the same as a missing tile, so the tests store blobs
    // that have some.
    return request->result ? Blob(request->result->bytes().begin(), request->result->bytes().end()) : Blob();
}

class DiskTileStorages : public CacheTest {
protected:
    // Makes a subfolder of the test's folder a mount point of its own. The folder itself is
    // "/data", so what is mounted from "sd" can also be reached as "/data/sd". Links are treated
    // as linksAt decides for that point.
    void mount(PALMountPoint point, const char* name)
    {
        create_directories(folder.path() / name);
        rootFs().rfsMount(
            point, std::make_shared<POSIXFileSystem>((folder.path() / name).string(), POSIXFileSystem::linksAt(point)));
    }
};

class StorageService : public HostTest {
protected:
    // Acts on the one service object that Java's get returns, so the setting outlives the call;
    // tests that depend on it set it before they create a client.
    static void setAvailable(bool available)
    {
        const auto service = callHost<jobject>("vorlat/vorlatmaps/cache/TileStorageService", "get",
                                               "()Lvorlat/vorlatmaps/cache/TileStorageService;");
        Jni::call(service, "setAvailable", "(Z)V", available);
    }
};

} // namespace

TEST_F(DiskTileStorages, ASmartStorageMeasuresAndErasesOnlyItsOwnLanguageAndScale)
{
    SmartDiskTileStorage("/data", 200, "en").write({writeRequest(A, blobOf(100, 1))});
    SmartDiskTileStorage("/data", 100, "en").write({writeRequest(A, blobOf(40000, 1)), writeRequest(B, blobOf(9, 2))});

    SmartDiskTileStorage storage("/data", 100, "en");
    // A's 40000 bytes count as MASTER + 2 * BLOCK = 131072 and B's nine bytes as MASTER alone,
    // 196608 together. The file of scale 200 is not in the sum.
    EXPECT_EQ(storage.size(), 2 * MASTER + 2 * BLOCK);
    // Makes the storage use B's file itself before it erases, so that the find below would also
    // show a tile it still held in memory.
    storage.write({writeRequest(B, blobOf(9, 3))});
    storage.erase(0);
    EXPECT_EQ(storage.size(), 0U);
    EXPECT_EQ(find(storage, B), Blob());
    EXPECT_TRUE(exists(folder.path() / "cache/en/200/1/10/000"));

    // An erased storage has to remain usable for writing.
    storage.write({writeRequest(A, blobOf(9, 4))});
    EXPECT_EQ(find(storage, A), blobOf(9, 4));
}

TEST_F(DiskTileStorages, ALanguageCannotLeadOutOfTheCache)
{
    // These lie where the bad languages would lead: "cache/../100" is "100", "cache/./100" and
    // "cache/en/../100" are "cache/100", and a path cut at the zero byte ends at "cache/en".
    for (const char* victim : {"100/keep", "cache/100/keep", "cache/en/keep"})
        writeFile(folder.path() / victim, "x");
    // The length 3 keeps the zero byte in the string; without it the language would be a plain
    // "en".
    for (const std::string& language : std::vector<std::string>{".", "..", "en/..", std::string("en\0", 3)}) {
        SmartDiskTileStorage storage("/data", 100, language);
        storage.write({writeRequest(A, blobOf(9, 1))});
        EXPECT_EQ(find(storage, A), Blob());
        EXPECT_EQ(storage.size(), 0U);
        storage.erase(0);
    }
    // Three kept files and the four folders 100, cache, cache/100 and cache/en make 7. One entry
    // more means that something was written, one less that erase reached outside.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.path()), {}), 7);
}

TEST_F(DiskTileStorages, TheServerFallsBackOnCommonCachesAndNeverChangesThem)
{
    mount(PALMountPoint::SHARED, "sd");
    EXPECT_EQ(ProxyDiskTileStorage::getBestLocalStorageLocation(), "/data");
    SmartDiskTileStorage("/shared/vorlatmaps/data", 100, "en").write({writeRequest(A, blobOf(50, 1))});
    // The same folder as "/shared/vorlatwayvex/data", reached through "/data". It holds another A,
    // to show which common cache comes first, and the only B.
    SmartDiskTileStorage("/data/sd/vorlatwayvex/data", 100, "en")
        .write({writeRequest(A, blobOf(50, 2)), writeRequest(B, blobOf(50, 3))});
    const auto common = folder.path() / "sd/vorlatmaps/data/cache/en/100/1/10/000";
    const std::string before = readFile(common);
    EXPECT_EQ(find(*PlatformDiskTileStorage::createServer(100, "en"), A), Blob()) << "without removable storage";

    mount(PALMountPoint::REMOVABLE, "sd/vorlatmaps/data");
    EXPECT_EQ(ProxyDiskTileStorage::getBestLocalStorageLocation(), "/removable");
    auto server = PlatformDiskTileStorage::createServer(100, "en");
    EXPECT_EQ(find(*server, A), blobOf(50, 1));
    EXPECT_EQ(find(*server, B), blobOf(50, 3));
    server->write({writeRequest(A, blobOf(50, 4))});
    EXPECT_EQ(find(*server, A), blobOf(50, 4));
    EXPECT_TRUE(exists(folder.path() / "sd/vorlatmaps/data/shared/cache/en/100/1/10/000"));
    // The server's own new file, one in the first common cache and two in the second.
    EXPECT_EQ(server->size(), 4 * MASTER);

    // Only the server's own file goes, so A is answered by the first common cache again.
    server->erase(-1);
    EXPECT_EQ(server->size(), 3 * MASTER);
    EXPECT_EQ(find(*server, A), blobOf(50, 1));
    // Closed before comparing, so that anything written on closing would show up too.
    server.reset();
    EXPECT_TRUE(readFile(common) == before);
}

TEST_F(DiskTileStorages, AProxyErasesEveryStorageThatMayBeChanged)
{
    ProxyDiskTileStorage::Storages storages;
    for (const char* root : {"/data/one", "/data/two", "/data/kept"})
        SmartDiskTileStorage(root, 100, "en").write({writeRequest(A, blobOf(50, 1)), writeRequest(B, blobOf(50, 2))});
    storages.push_back(std::make_unique<SmartDiskTileStorage>("/data/one", 100, "en"));
    storages.push_back(std::make_unique<SmartDiskTileStorage>("/data/two", 100, "en"));
    storages.push_back(
        std::make_unique<SmartDiskTileStorage>("/data/kept", 100, "en", SmartDiskTileStorage::Access::READ_ONLY));
    ProxyDiskTileStorage proxy(std::move(storages));
    // Three storages with two files each, every one of them counted as MASTER.
    EXPECT_EQ(proxy.size(), 6 * MASTER);

    proxy.erase(0);
    EXPECT_EQ(proxy.size(), 2 * MASTER);
    // A fresh storage looks at the disk itself, so the proxy's own count is not the only evidence.
    EXPECT_EQ(SmartDiskTileStorage("/data/two", 100, "en").size(), 0U);
    EXPECT_EQ(find(proxy, B), blobOf(50, 2));
}

TEST_F(DiskTileStorages, LinksPlantedInTheSharedCacheLeaveThePrivateFilesTheyNameWhole)
{
    mount(PALMountPoint::SHARED, "sd");
    const std::string settings = "STGS\x15\0\0\0 the private settings";
    writeFile(folder.path() / "settings", settings);
    const auto cache = folder.path() / "sd/vorlatmaps/data/shared/cache/en/100";
    // One link stands in place of A's tile file, the other in place of the folder for layer 2,
    // where B's file would go.
    plantLink(folder.path() / "settings", cache / "1/10/000");
    create_directory(folder.path() / "private");
    plantLink(folder.path() / "private", cache / "2");

    auto server = PlatformDiskTileStorage::createServer(100, "en");
    server->write({writeRequest(A, blobOf(50, 1)), writeRequest(B, blobOf(50, 2))});
    server.reset();
    EXPECT_EQ(readFile(folder.path() / "settings"), settings);
    EXPECT_TRUE(is_empty(folder.path() / "private"));

    // The cache goes on around them, and leaves them as they are.
    constexpr Orvik::TileID BESIDE{.x = 200, .y = 2, .zoom = 10, .layer = 1};
    server = PlatformDiskTileStorage::createServer(100, "en");
    server->write({writeRequest(A, blobOf(50, 3)), writeRequest(BESIDE, blobOf(50, 4))});
    // A's file is still the link, so A cannot be stored, while BESIDE belongs to another file of
    // the same folder and works.
    EXPECT_EQ(find(*server, A), Blob());
    EXPECT_EQ(find(*server, BESIDE), blobOf(50, 4));
    EXPECT_TRUE(is_symlink(cache / "1/10/000"));
    EXPECT_EQ(readFile(folder.path() / "settings"), settings);
}

TEST_F(DiskTileStorages, ASimpleStorageKeepsAFileForEachTile)
{
    mount(PALMountPoint::TEMP, "t");
    SimpleDiskTileStorage storage;
    storage.write({writeRequest(A, blobOf(50, 1))});
    // The path is layer, then zoom_x_y, and the length is that of the blob, with nothing added.
    EXPECT_EQ(file_size(folder.path() / "t/simple_cache/1/10_1_2.cache"), 50U);
    EXPECT_EQ(find(storage, A), blobOf(50, 1));
    storage.erase(0);
    EXPECT_EQ(find(storage, A), Blob());
}

TEST_F(StorageService, TilesCrossJavaBothWaysAndLeaveNoReferenceBehind)
{
    setAvailable(true);
    PlatformDiskTileStorage::create(200, "en")->write({writeRequest(A, blobOf(40000, 1))});
    EXPECT_EQ(kdAccess("/shared/vorlatmaps/data/shared/cache/en/200/1/10/000", KD_F_OK), 0);
    // Counted after a first client has come and gone, so that references made once and kept belong
    // to the baseline.
    const int references = globalReferenceCount();

    auto storage = PlatformDiskTileStorage::create(200, "en");
    // As on a rebuild, the next client starts before the last one stops.
    storage = PlatformDiskTileStorage::create(200, "en");
    // The earlier client stopped after this one had started, and that must not cut this one off.
    EXPECT_EQ(find(*storage, A), blobOf(40000, 1));
    EXPECT_EQ(find(*storage, B), Blob());
    const auto check = readRequest(A);
    // A mere check reports FOUND without bytes. The helper find cannot be used for it, since it
    // expects a result with that status.
    check->onlyCheck = true;
    storage->read({check});
    EXPECT_EQ(check->status, TileStatus::FOUND);
    EXPECT_FALSE(check->result);

    // 65536 + 2 * 32768, as for the same blob in the first test.
    EXPECT_EQ(storage->size(), 131072U);
    storage->erase(0);
    EXPECT_EQ(storage->size(), 0U);
    // A living client may hold references, so it goes before the count.
    storage.reset();
    EXPECT_EQ(globalReferenceCount(), references);
}

TEST_F(StorageService, AClientThatThrowsFailsTheReadAndLeavesNoExceptionPending)
{
    // Every method of a client that did not start throws.
    setAvailable(false);
    ServiceDiskTileStorage storage(100, "en");
    const auto request = readRequest(A);
    storage.write({writeRequest(A, blobOf(50, 1))});
    storage.read({request});
    storage.erase(0);
    // A failed call is told apart from a missing tile, which would be NOT_FOUND.
    EXPECT_EQ(request->status, TileStatus::FAILED);
    EXPECT_EQ(storage.size(), 0U);
    // Checked last to cover the four calls above; most JNI functions must not be called while an
    // exception is pending.
    EXPECT_FALSE(kdGetJNIEnvVRL()->ExceptionCheck());
}

TEST_F(StorageService, AResultThatADiskCannotGiveIsAFailure)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const JavaTileData tileData;
    const auto array = tileData.newArray(env, 1);
    for (const int result : {-1, 0, 2, 5}) {
        Orvik::Manager::InternalTileRequest tile(A);
        // The cast lets through numbers that a read must not end with, and put carries them into
        // Java as they would come back from a client.
        tile.status = static_cast<TileStatus>(result);
        tileData.put(env, array.get(), 0, tile);
        EXPECT_EQ(tileData.statusOf(env, Jni::elementOf(env, array.get(), 0).get()), TileStatus::FAILED) << result;
    }
}

TEST_F(StorageService, WithoutTheServiceTheCacheLiesUnderData)
{
    setAvailable(false);
    PlatformDiskTileStorage::create(100, "en")->write({writeRequest(A, blobOf(50, 1))});
    // With the service available, the same call stores under "/shared/vorlatmaps/data/shared"
    // instead.
    EXPECT_EQ(kdAccess("/data/cache/en/100/1/10/000", KD_F_OK), 0);
}
