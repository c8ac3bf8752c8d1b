/*
 * Drives the offline map manager through downloads, imports, extraction, installation, erasure and
 * restarts on folders behind mount points, and judges it by the events it reports and the files it
 * leaves. A typical test offers an archive, asks for a job and runs the main loop until an event
 * or a file appears, because workers finish their part later. File systems mounted in front of a
 * mount point hold, refuse or reorder calls. Several tests repeat one scenario with the failing
 * storage change moved one step later, until a pass meets no failure.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/network/NetworkManager.h"
#include "offline/CacheApplierJob.h"
#include "offline/Housekeeping.h"
#include "offline/MapListRequest.h"
#include "offline/ScaleDirectories.h"
#include "pal/core/Text.h"
#include "pal/fs/FolderLock.h"
#include "tests/offline/OfflineTest.h"
#include "tests/support/AnotherApplication.h"
#include "tests/support/Archives.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ForwardingFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TransferWatch.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace CacheDownload {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using OfflineManagerTest = OfflineTest;

/// One-byte entries PREFIXnn/fN, a hundred to a folder.
PackageWriter& tinyEntries(PackageWriter&& writer, const std::string& prefix, int count)
{
    // With the prefix 1/ the entry number 150 becomes 1/01/f150.txt, as i / 100 picks the folder.
    for (int i = 0; i < count; ++i)
        writer.add(Text::format("%s%02d/f%d.txt", prefix.c_str(), i / 100, i), "x");
    // This refers to the caller's temporary writer, which lives to the end of the full expression.
    // Callers therefore chain finish() at once and keep its result rather than the writer.
    return writer;
}

using Testing::ForwardingFileSystem;

/// Lists every directory in descending order of names, as a file system may list them.
class ReversedListings final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::unique_ptr<KDDir> fsOpenDir(Path path) override
    {
        // The real listing is read to its end first, since an order can be imposed on complete
        // names alone. A folder that cannot be opened stays a null pointer, as the caller would
        // get it without this layer.
        const std::unique_ptr<KDDir> dir = ForwardingFileSystem::fsOpenDir(path);
        if (!dir)
            return nullptr;
        auto listing = std::make_unique<Listing>();
        while (const KDDirent* entry = dir->dRead())
            listing->names.emplace_back(entry->d_name);
        std::sort(listing->names.begin(), listing->names.end(), std::greater<>());
        return listing;
    }

private:
    struct Listing final : KDDir {
        int dClose() override { return 0; }
        KDDirent* dRead() override
        {
            if (next == names.size())
                return nullptr;
            // The pointer stays good as long as the listing lives, because names does not change
            // after the sort. The one entry is filled anew at each read, so a caller has to copy a
            // name before it reads on.
            entry.d_name = names[next++].c_str();
            return &entry;
        }

        std::vector<std::string> names;
        std::size_t next = 0;
        KDDirent entry;
    };
};

/// Has the user put a file of a name into a folder as the first copy into it begins.
class UserPutsAFileDuringACopy final : public ForwardingFileSystem {
public:
    UserPutsAFileDuringACopy(PALMountPoint point, std::filesystem::path path, std::string bytes)
        : ForwardingFileSystem(point)
        , path_(std::move(path))
        , bytes_(std::move(bytes))
    {}

    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override
    {
        // The exchange comes last in the condition, so an open for reading, or one with another
        // ending, does not use up the single chance. The user's file is written before the open
        // goes on, so it is there before the copy has written a byte. The flag is atomic because
        // files may be opened on worker threads.
        if (std::string_view(mode).find('w') != std::string_view::npos && path.ends_with(".part") &&
            !done_.exchange(true))
            Testing::writeFile(path_, bytes_);
        return ForwardingFileSystem::fsOpenFile(path, mode);
    }

private:
    std::filesystem::path path_;
    std::string bytes_;
    std::atomic<bool> done_ = false;
};

/// Tells of this much free room, as a fuller medium would.
class ReportsFreeRoom final : public ForwardingFileSystem {
public:
    ReportsFreeRoom(PALMountPoint point, int64_t freeBytes) : ForwardingFileSystem(point), freeBytes_(freeBytes) {}

    // The answer does not shrink as files are written, so a job is judged by the same number from
    // its start to its end, whatever path it asks about.
    int64_t fsGetFree(Path) override { return freeBytes_; }

private:
    int64_t freeBytes_;
};

/// Refuses to open for writing the files whose paths end so, as a medium refuses a file that it has no room for.
class RefusesWrites final : public ForwardingFileSystem {
public:
    RefusesWrites(PALMountPoint point, std::string pathEnd) : ForwardingFileSystem(point), pathEnd_(std::move(pathEnd))
    {}

    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override
    {
        // Reading passes through untouched, and so does writing to other paths, so a test can
        // refuse a single file and leave the rest of the medium in order.
        if (std::string_view(mode).find('w') == std::string_view::npos || !path.ends_with(pathEnd_))
            return ForwardingFileSystem::fsOpenFile(path, mode);
        // The error is set before the null pointer is returned, so a caller that asks for the
        // reason finds a full medium and not the error of an earlier call.
        kdSetError(KD_ENOSPC);
        return nullptr;
    }

private:
    std::string pathEnd_;
};

/// Holds the files that are opened under a name for writing ('w') or reading ('r') until the test lets them go, as a
/// slow medium holds a long copy or a large table. It gives up after a while, so that a test whose main thread it holds
/// fails rather than hangs.
class HeldOpen final : public ForwardingFileSystem {
public:
    HeldOpen(PALMountPoint point, std::string name, char mode)
        : ForwardingFileSystem(point)
        , name_(std::move(name))
        , mode_(mode)
    {}

    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override
    {
        if (std::string_view(mode).find(mode_) != std::string_view::npos && path.ends_with(name_)) {
            // The wait below gives up the mutex while it lasts, so the test's thread can ask
            // isHeld() and call release() meanwhile.
            std::unique_lock lock(mutex_);
            held_ = true;
            // Once a wait has timed out, gaveUp_ stays true whatever later waits bring. After
            // release() the flag free_ stays true, so later opens of the name pass without
            // waiting.
            gaveUp_ = !released_.wait_for(lock, std::chrono::seconds(10), [&] { return free_; }) || gaveUp_;
        }
        // The lock is gone by now, so a slow open behind this layer cannot hold up isHeld(),
        // gaveUp() or release().
        return ForwardingFileSystem::fsOpenFile(path, mode);
    }

    // True from the first held open onwards, even after the release: it tells that the open was
    // reached, not that it still waits.
    [[nodiscard]] bool isHeld()
    {
        const std::lock_guard lock(mutex_);
        return held_;
    }

    // True if a release did not come within ten seconds, as happens when the held thread is the
    // very one that would have to call release(). Tests check it at their end to tell a real
    // release from a timeout.
    [[nodiscard]] bool gaveUp()
    {
        const std::lock_guard lock(mutex_);
        return gaveUp_;
    }

    void release()
    {
        const std::lock_guard lock(mutex_);
        free_ = true;
        released_.notify_all();
    }

private:
    std::string name_;
    char mode_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool free_ = false;
    bool gaveUp_ = false;
};

// Follows one map through its whole life. The cache lies on another mount than the downloads, and
// a file from earlier browsing occupies the place of the tile 4/empty, which the map brings too.
TEST_F(OfflineManagerTest, AMapIsDownloadedExtractedAppliedRecordedAndErased)
{
    config->cache = "/removable/cache/";
    Testing::writeFile(real("/removable/cache/4/empty"), "browsed earlier");
    offer(package().finish());
    // With applies off the test itself asks for the installation. Applying a map that has no job
    // yet must not start anything, and it must not disturb the job that follows.
    applies = false;
    manager->applyJob(ID);
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
    // The progress of an extraction counts the unpacked bytes of the entries, the description
    // included: 1,300,000 bytes of tiles plus the length of the description.
    EXPECT_EQ(manager->getActiveJob(ID).progress, 1'300'000 + std::ssize(description(7)));

    manager->applyJob(ID);
    // The pause and the resume fall into the running application, which has to go on to its end
    // regardless.
    manager->pauseCacheExtractingJob(ID);
    manager->resumeCacheExtractingJob(ID);
    expectInstallation();
    EXPECT_THAT(codes, ElementsAre(0, 3, 2, 4, 6, 7, 8, 12));

    // The new process knows the files from the record alone, so this checks what was written to
    // disk. The erasure below has nothing but those names to delete by.
    restart();
    const Hierarchy::Datasource source = manager->getInstalledMapList().maps.at(0).datasources.at(0);
    EXPECT_THAT(source.files, UnorderedElementsAre("1/13/10/3b3", "1/5/a..b", "4/empty"));
    EXPECT_EQ(source.downloadSize, archive.size());

    manager->eraseDownloadedMap(ID);
    ASSERT_TRUE(runUntilEvent(Event::MAP_ERASED));
    EXPECT_THAT(filesUnder(config->cache), IsEmpty());
    EXPECT_THAT(manager->getInstalledMapList().maps, IsEmpty());
    EXPECT_EQ(installedListUpdates, 2);
}

TEST_F(OfflineManagerTest, ARecordCutInItsNamesKeepsTheMapAndErasesTheTilesItNames)
{
    // The record keeps four names and a part of the fifth, fewer bytes than its count of names.
    constexpr std::size_t KEPT = 4;
    tiles.clear();
    std::size_t namesBytes = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "1/" + std::to_string(i);
        tiles[name] = "tile";
        // A name takes four bytes for its length and then its characters: ten names of 3 and
        // thirty of 4 make 10 * 7 + 30 * 8 = 310 bytes.
        namesBytes += 4 + name.size();
    }
    offer(package().finish());
    manager->resumeDownloadJob(ID);
    expectInstallation();
    const std::filesystem::path record = real(config->downloads + "12_3.version");
    const std::string bytes = Testing::readFile(record);
    // The names are the last part of the record, so counting back from its end finds the first
    // one. The loop steps over four names by their own lengths, of which the low byte is enough
    // for names this short. Two bytes more then cut the record inside the length of the fifth
    // name.
    std::size_t end = bytes.size() - namesBytes;
    for (std::size_t name = 0; name < KEPT; ++name)
        end += 4 + static_cast<unsigned char>(bytes.at(end));
    Testing::writeFile(record, bytes.substr(0, end + 2));

    restart();
    ASSERT_EQ(manager->getInstalledMapList().maps.size(), 1u);
    EXPECT_EQ(manager->getInstalledMapList().maps[0].datasources.at(0).files.size(), KEPT);
    manager->eraseDownloadedMap(ID);
    ASSERT_TRUE(runUntilEvent(Event::MAP_ERASED));
    // The names that were cut off are unknown to the manager, so their 40 - 4 = 36 tiles stay
    // behind, while the record itself goes with the erasure.
    EXPECT_EQ(filesUnder(config->cache).size(), tiles.size() - KEPT);
    EXPECT_FALSE(std::filesystem::exists(record));
}

// Tells two kinds of unreadable record apart. A medium that fails now may work later, so its
// record has to survive, while a record with a wrong tag stays wrong and is removed once it can be
// read.
TEST_F(OfflineManagerTest, ARecordThatCannotBeReadNowIsKeptAndADamagedOneGoes)
{
    offer(package().finish());
    manager->resumeDownloadJob(ID);
    expectInstallation();
    const std::filesystem::path record = real(config->downloads + "12_3.version");
    const std::string stored = Testing::readFile(record);
    const std::filesystem::path damaged = real(config->downloads + "12_4.version");
    // The tag differs in its last letter. The rest is the sound record's, so nothing but the tag
    // can give it away.
    Testing::writeFile(damaged, "IMLX" + stored.substr(4));
    {
        const Testing::LogCapture log;
        // The faults last as long as this object, so the restart after the block reads from a
        // working medium.
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failReads();
        manager->populateInstalledMapList();
        EXPECT_THAT(manager->getInstalledMapList().maps, IsEmpty());
        EXPECT_TRUE(log.contains(config->downloads + "12_3.version cannot be read now"));
    }
    EXPECT_EQ(Testing::readFile(record), stored);

    restart();
    ASSERT_EQ(manager->getInstalledMapList().maps.size(), 1u);
    EXPECT_EQ(manager->getInstalledMapList().maps[0].datasources.at(0).files.size(), tiles.size());
    EXPECT_FALSE(std::filesystem::exists(damaged));
}

TEST_F(OfflineManagerTest, AStateFileOrRecordThatEndsBeforeItsSizeIsDeleted)
{
    offer(package().finish());
    manager->resumeDownloadJob(ID);
    expectInstallation();
    const std::filesystem::path state = real(config->downloads + "state.dat");
    const std::filesystem::path record = real(config->downloads + "12_3.version");
    // Without this check the test would pass at its end for files that had not been there to begin
    // with.
    ASSERT_TRUE(std::filesystem::exists(state) && std::filesystem::exists(record));
    {
        // Cut while they are read, they would be found as short again: unlike a medium's error, this does not pass.
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.endReadsEarly();
        restart();
        EXPECT_THAT(manager->getMapList().maps, IsEmpty());
        EXPECT_THAT(manager->getInstalledMapList().maps, IsEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(state));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(OfflineManagerTest, TheInstalledListShowsOnlyTheSourcesThatAreInstalledUntilTheyAreErased)
{
    const auto mapWith = [](std::initializer_list<int> sources) {
        Hierarchy::Map map{.id = 12};
        for (const int source : sources)
            map.datasources.push_back({.id = source, .version = 7});
        // The first source given is the installed one and alone gets a file. The others stand for
        // sources that the map merely mentions.
        map.datasources.front().files = {"1/" + std::to_string(map.datasources.front().id)};
        return map;
    };
    const auto listed = [&] {
        std::vector<int> ids;
        for (const Hierarchy::Map& map : manager->getInstalledMapList().maps) {
            for (const Hierarchy::Datasource& source : map.datasources)
                ids.push_back(source.id);
        }
        return ids;
    };
    const InstalledMapListUtils records{JobFileUtils(config)};
    // Two records of one map: {12, 3} has source 3 in front and {12, 5} has source 5. Merged, they
    // show one map with 3 and 5, while 4 is left out although both records mention it, because no
    // record is its own.
    ASSERT_TRUE(records.writeInstalledMapInfo({12, 3}, mapWith({3, 4, 5})));
    ASSERT_TRUE(records.writeInstalledMapInfo({12, 5}, mapWith({5, 3, 4})));
    Testing::writeFile(real(config->cache + "1/3"), "tile");
    Testing::writeFile(real(config->cache + "1/5"), "tile");
    manager->populateInstalledMapList();
    ASSERT_EQ(manager->getInstalledMapList().maps.size(), 1u);
    EXPECT_THAT(listed(), UnorderedElementsAre(3, 5));

    // Erasing source 3 must leave source 5 and its tile, although the remaining record mentions 3
    // among its sources.
    manager->eraseDownloadedMap({12, 3});
    ASSERT_TRUE(runUntilEvent(Event::MAP_ERASED));
    EXPECT_THAT(listed(), ElementsAre(5));
    EXPECT_THAT(filesUnder(config->cache), ElementsAre(testing::Key("1/5")));
}

// A table of archives that go wrong by their names, their content or their description. The cases
// share one manager and one job id, so a case also relies on the one before having left nothing
// behind.
TEST_F(OfflineManagerTest, HostileAndDamagedArchivesFailTheJobAndLeaveNothing)
{
    const std::string sound = package().finish();
    // The first match is the name in front of the entry's data, as an archive's directory comes
    // last. The name has 8 characters, so 20 lands 12 bytes behind it, within the compressed data.
    const std::size_t deflated = sound.find("1/5/a..b") + 20;
    const Files cases = {
        {"climbing", package().add("../../escaped", "x").finish()},
        {"on a drive", package().add("C:\\ESCAPE-drive", "x").finish()},
        {"on a drive with a slash", package().add("c:/escaped", "x").finish()},
        {"from the root", package().add("//escaped", "x").finish()},
        {"with backslashes", package().add("1\\escaped", "x").finish()},
        {"damaged deflate stream", std::string(sound).replace(deflated, 40, 40, '\xFF')},
        {"damaged stored entry", std::string(sound).replace(5000, 4, "oops")},
        {"no description", PackageWriter().add("1/a", "x").finish()},
        {"description without a source", PackageWriter().add("mapinfo.xml", "<map/>").add("1/a", "x").finish()},
        {"not an archive", Testing::noise(5000)},
        {"two entries for one file", package().add("/1/a", "x").add("1/a", "y").finish()},
        {"two entries of one name", package().add("1/a", "x").add("1/a", "y").finish()},
        {"two descriptions", package().add(Hierarchy::MAP_INFO_NAME, description(7, "", 0, 0)).finish()},
        // zip -q -Z bzip2 - 1/tile widget.xml | cat > bzip2.zip && zip -q bzip2.zip mapinfo.xml
        {"an entry of another method", Testing::archiveFixture("bzip2.zip")},
        {"tiny entries taking far more room than the source says", tinyEntries(package(), "1/", 1000).finish()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        offer(bytes);
        manager->resumeDownloadJob(ID);
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        // The job is taken off the list before its failure is told, so a caller that hears FAILED
        // finds no job left. The codes add up over the cases, hence the look at the last two.
        EXPECT_THAT(std::vector(codes.end() - 2, codes.end()), ElementsAre(Event::JOB_ERASED, Event::FAILED));
        // The workers may still be deleting when the job is gone, so the folder gets time until a
        // single name is left in it.
        ASSERT_TRUE(runUntil([&] { return namesIn(config->downloads).size() == 1; }));
        EXPECT_THAT(filesUnder("/data/"),
                    ElementsAre(testing::Key("downloads/state.dat"), testing::Key(FolderLock::FILE_NAME)));
    }
}

TEST_F(OfflineManagerTest, ArchivesThatInfoZipMakesAreInstalledWhole)
{
    // A file holds its own name and a line feed, so one that ends up under a neighbour's name is
    // noticed.
    const auto named = [](std::initializer_list<std::string> names) {
        Files files;
        for (const std::string& name : names)
            files[name] = name + '\n';
        return files;
    };
    // In names.zip 1/x.tmp stands beside 1/x, and 1/z.tmp is a folder beside the file 1/z. A
    // temporary name made by just adding .tmp would run into a real entry there.
    const std::pair<const char*, Files> cases[] = {
        // zip -q -fz -n .png zip64.zip mapinfo.xml 1/tile.png 1/text, with the output of seq 501 700 and seq 1 500
        {"zip64.zip", {{"1/tile.png", Testing::seq(501, 700)}, {"1/text", Testing::seq(1, 500)}}},
        // zip -q -D names.zip mapinfo.xml 1/x.tmp 1/x 1/y.tmp.tmp 1/y.tmp 1/y 1/z.tmp/inner 1/z, each file holding
        // its name
        {"names.zip", named({"1/x.tmp", "1/x", "1/y.tmp.tmp", "1/y.tmp", "1/y", "1/z.tmp/inner", "1/z"})},
    };
    // From removable storage the files are copied into the cache, each through a temporary name of its own there.
    for (const char* downloads : {"/data/downloads/", "/removable/downloads/"}) {
        config->downloads = downloads;
        for (const auto& [name, files] : cases) {
            SCOPED_TRACE(std::string(name) + " in " + downloads);
            tiles = files;
            offer(Testing::archiveFixture(name));
            manager->resumeDownloadJob(ID);
            expectInstallation();
            // Erasing the map lets the next archive, or the next download folder, start without an
            // installed map and without its tiles.
            manager->eraseDownloadedMap(ID);
            ASSERT_TRUE(runUntilEvent(Event::MAP_ERASED));
        }
    }
}

// A tile lies in a folder whose name is a number. The junk folders, the notes at the top, the
// folder 1x and the top-level file 2 do not fit that, so the town's own tiles alone may reach the
// cache.
TEST_F(OfflineManagerTest, OnlyWhatBelongsInTheTileCacheIsInstalled)
{
    offer(tinyEntries(package(), "junk/", 150).add("notes.txt", "x").add("1x/a", "x").add("/2", "x").finish());
    manager->resumeDownloadJob(ID);
    expectInstallation();
}

TEST_F(OfflineManagerTest, AnArchiveOfMoreEntriesThanTheLimitIsRefusedAndLeavesNothing)
{
    constexpr std::size_t LIMIT = 20;
    PackageWriter writer;
    writer.add("mapinfo.xml", description(7));
    // One writer grows by an entry in each pass, starting with the description alone. The passes
    // thus hold 1 to 21 entries, and just the last one exceeds the limit of 20.
    for (std::size_t entries = 1; entries <= LIMIT + 1; ++entries) {
        SCOPED_TRACE(entries);
        Testing::writeFile(real("/data/job/map.zip"), writer.finish());
        std::vector<CacheExtractorJob::Event> events;
        const auto extractor = vboost::make_shared<CacheExtractorJob>(
            "/data/job/map.zip", "/data/job/extract", Tasking::TaskManager::create(),
            [&](CacheExtractorJob::Event event, int64_t) { events.push_back(event); },
            ArchiveLimits{.maxEntries = LIMIT});
        extractor->resume();
        ASSERT_TRUE(runUntil([&] { return !extractor->isRunning(); }));
        EXPECT_EQ(events.back(),
                  entries <= LIMIT ? CacheExtractorJob::Event::FINISHED : CacheExtractorJob::Event::FAILED);
        // An accepted archive of n entries brings n reports and one FINISHED, so 20 entries make
        // 21 events. The refused one brings FAILED alone and no folder: the count is judged before
        // the first entry is placed.
        EXPECT_EQ(events.size(), entries <= LIMIT ? entries + 1 : 1);
        EXPECT_EQ(std::filesystem::exists(real("/data/job/extract")), entries <= LIMIT);
        // The writer keeps its entries for the next pass, but the folder must go, or files of this
        // pass would be in the way of the next.
        std::filesystem::remove_all(real("/data/job/extract"));
        writer.add("1/" + std::to_string(entries), "x");
    }
}

TEST_F(OfflineManagerTest, AnArchiveThatNamesOneFileInTwoWaysIsRefused)
{
    using Extraction = CacheExtractorJob::Event;
    // Runs one extraction from an empty folder and returns its last event. No event at all counts
    // as a failure, so back() is not called on an empty list.
    const auto extract = [&](const Files& entries) {
        PackageWriter writer;
        writer.add("mapinfo.xml", description(7));
        for (const auto& [name, content] : entries)
            writer.add(name, content);
        std::filesystem::remove_all(real("/data/job/"));
        Testing::writeFile(real("/data/job/map.zip"), writer.finish());
        std::vector<Extraction> events;
        const auto extractor = vboost::make_shared<CacheExtractorJob>(
            "/data/job/map.zip", "/data/job/extract", Tasking::TaskManager::create(),
            [&](Extraction event, int64_t) { events.push_back(event); });
        extractor->resume();
        EXPECT_TRUE(runUntil([&] { return !extractor->isRunning(); }));
        return events.empty() ? Extraction::FAILED : events.back();
    };
    // Each spelling beside 1/13/10/3b3, and where the file system places it when it is alone; a medium that ignores
    // case places 3B3 at 3b3 too.
    const std::pair<const char*, const char*> spellings[] = {
        {"1/./13/10/3b3", "1/13/10/3b3"},  {"1//13/10/3b3", "1/13/10/3b3"}, {"./1/13/10/3b3", "1/13/10/3b3"},
        {"1/13//10/./3b3", "1/13/10/3b3"}, {"1/13/10/3B3", "1/13/10/3B3"},  {"1/13/10/3b3/", "1/13/10/3b3/"},
    };
    for (const auto& [spelling, placed] : spellings) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(extract({{"1/13/10/3b3", "first"}, {spelling, "second"}}), Extraction::FAILED);
        EXPECT_FALSE(std::filesystem::exists(real("/data/job/extract")));
        // Alone, the same spelling is accepted, so it is the pair that gets an archive refused and
        // not the way the name is written.
        EXPECT_EQ(extract({{spelling, "alone"}}), Extraction::FINISHED);
        Files expected = {{"mapinfo.xml", description(7)}};
        // A name with a slash at its end is a folder, so no file comes of it and the description
        // is the one file expected.
        if (!std::string_view(placed).ends_with('/'))
            expected[placed] = "alone";
        EXPECT_TRUE(filesUnder("/data/job/extract/") == expected) << testing::PrintToString(filesUnder("/data/job/"));
    }
}

TEST_F(OfflineManagerTest, AnArchiveBeyondFourGigabytesIsRefused)
{
    offer(package().finish());
    const auto zip = real("/data/downloads/12_3_7/12_3.zip");
    Testing::writeFile(zip, "");
    // The file grows to 4 GiB, 4,294,967,296 bytes that read as zeros, and the sound archive
    // follows behind them. A reader that looks from the end finds a proper directory there, so the
    // length of the whole file has to be what gets it refused.
    std::filesystem::resize_file(zip, uint64_t{1} << 32);
    std::ofstream(zip, std::ios::binary | std::ios::app) << archive;
    // The file already lies where the job keeps its download, so the extraction starts without one
    // and the first event is the extraction's.
    manager->resumeCacheExtractingJob(ID);
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
    EXPECT_THAT(codes, ElementsAre(Event::EXTRACTION_RUNNING, Event::JOB_ERASED, Event::FAILED));
}

/// The master record of a cache file that uses its first block alone.
std::string recordOfOneBlock()
{
    std::string record(65'536, '\0');
    // The length 16 is given to the string because the header holds zero bytes, at which a plain
    // literal would end.
    record.replace(0, 16, std::string("VMCF\x20\0\x01\0tag!\x20\0\0\0", 16));
    // From byte 16 on a bit stands for a block, the highest bit first, so 0x80 marks the first
    // block and no other.
    record[16] = '\x80';
    return record;
}

// Three archives meet three declared sizes, downloaded and then imported, which makes 18 runs. 32
// MiB of zeros pack into very little, and 2,000 files of one byte take far more room on a medium
// than their bytes. A generous declaration must not excuse either.
TEST_F(OfflineManagerTest, AnArchiveWhoseFilesWouldTakeFarMoreThanItsOwnBytesIsRefusedWhateverItsSourceSays)
{
    constexpr uint64_t GIGABYTE = 1'000'000'000;
    const auto home = real("/removable/inbox/town.zip");
    const auto declaring = [](uint64_t size) {
        PackageWriter writer;
        writer.add("mapinfo.xml", description(7, "", 0, size));
        return writer;
    };
    // A failed ASSERT in here leaves the lambda alone, so the test goes on with its next step.
    const auto expectNothingLeft = [&] {
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        EXPECT_THAT(std::vector(codes.end() - 2, codes.end()), ElementsAre(Event::JOB_ERASED, Event::FAILED));
        // What goes back to the user passes through a directory of its own, which is empty once it is home.
        EXPECT_TRUE(runUntil([&] {
            // The folder usercache may exist or not, so it is taken out of the names and looked
            // into separately.
            auto names = namesIn(config->downloads);
            std::erase(names, "usercache");
            return names == std::vector<std::string>{"state.dat"} && namesIn(config->downloads + "usercache/").empty();
        })) << testing::PrintToString(namesIn(config->downloads));
        std::vector<std::string> left;
        for (const auto& [name, content] : filesUnder("/data/"))
            left.push_back(name);
        EXPECT_THAT(left, ElementsAre("downloads/state.dat", FolderLock::FILE_NAME));
    };
    // Declaring nothing, what the town's tiles take, or far more than any of these unpacks to.
    for (const uint64_t declared : {uint64_t{0}, SIZE, GIGABYTE}) {
        const std::pair<const char*, std::string> archives[] = {
            {"many tiny entries", tinyEntries(declaring(declared), "1/", 2000).finish()},
            {"one huge entry", declaring(declared).add("1/13/00", std::string(32 * Pal::MIB, '\0')).finish()},
            {"a cache file far longer than its record",
             declaring(declared).add("1/13/10/3b3", recordOfOneBlock() + std::string(32 * Pal::MIB, '\0')).finish()},
        };
        for (const auto& [name, bytes] : archives) {
            SCOPED_TRACE(Text::format("%s, declaring %llu bytes", name, static_cast<unsigned long long>(declared)));
            // Downloaded, the list says what the files take; imported, the archive's own description.
            offer(bytes, 7, declared);
            manager->resumeDownloadJob(ID);
            expectNothingLeft();
            Testing::writeFile(home, bytes);
            manager->grabUserCaches();
            expectNothingLeft();
            // An import takes the archive away from the user, so a refusal has to bring it back
            // byte for byte. It is removed afterwards, or it would still lie in the inbox when the
            // next archive is tried.
            EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(home) && Testing::readFile(home) == bytes; }));
            std::filesystem::remove(home);
        }
    }
}

/// The files that an archive holds but its description, read back through the engine's reader.
Files filesIn(const std::string& archive)
{
    // The reader works on a copy of the archive in memory. The description is left out because the
    // result serves as tiles, which do not contain it. An entry that gives no stream is missing
    // from the result, which the caller notices by the number of files.
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    EXPECT_TRUE(
        zip->init(vboost::make_shared<IO::StdVectorInputStream<char>>(std::vector(archive.begin(), archive.end()))));
    Files files;
    for (const auto& [name, entry] : zip->entries()) {
        const auto in = zip->getInputStream(entry, true);
        if (name != Hierarchy::MAP_INFO_NAME && in)
            files[name] = std::string(IO::asText(*in->readAll()));
    }
    return files;
}

// The counterpart of the refusals above: a genuine map that packs extremely well must not be
// mistaken for an archive whose files outgrow it. What may still refuse it is the free room of the
// medium.
TEST_F(OfflineManagerTest, AMapOfOpenSeaInstallsHoweverFarItCompressesWhereTheMediumHasRoomForIt)
{
    for (const int seaPercent : {100, 90}) {
        SCOPED_TRACE(Text::format("%d %% of the columns sea", seaPercent));
        // The service's own cache files over the town's area, where open sea is one colour.
        const auto made = Testing::callHost<jbyteArray>("service/offline/TownPackage", "coastArchive", "(II)[B",
                                                        jint{100}, jint{seaPercent});
        const std::string bytes(IO::asText(Jni::toVector(kdGetJNIEnvVRL(), made.get())));
        tiles = filesIn(bytes);
        // Without this count an archive that was read in part would lower what the installation is
        // compared with.
        ASSERT_EQ(tiles.size(), 6u);
        manager->clearInstalledMapList();
        std::filesystem::remove_all(real(config->cache));
        offer(bytes);
        manager->resumeDownloadJob(ID);
        expectInstallation();

        // Where the medium lacks the room, the same map is refused before a file is extracted.
        uint64_t room = 0;
        for (const auto& [name, content] : tiles)
            room += content.size();
        // Free room of exactly the tiles' size is too little, since a part of the medium's room is
        // kept back for the rest of the device.
        const auto full = ForwardingFileSystem::mount<ReportsFreeRoom>(PALMountPoint::DATA, room);
        manager->clearInstalledMapList();
        std::filesystem::remove_all(real(config->cache));
        // The first installation has left its own progress events in codes, and the check for
        // progress below must not find those.
        codes.clear();
        offer(bytes, 8);
        manager->resumeDownloadJob(ID);
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        EXPECT_THAT(std::vector(codes.end() - 2, codes.end()), ElementsAre(Event::JOB_ERASED, Event::FAILED));
        EXPECT_FALSE(saw(Event::EXTRACTION_PROGRESS));
        EXPECT_THAT(filesUnder(config->cache), IsEmpty());
        full->unmount();
    }
}

TEST_F(OfflineManagerTest, AnExtractionTakenUpAfterAKillNeedsRoomOnlyBeyondTheFilesInPlace)
{
    // Room for the largest tile beside its earlier copy, but not for all the tiles at once; the medium keeps 16 MiB.
    constexpr int64_t SPARE = 1'000'000;
    uint64_t tileBytes = 0;
    for (const auto& [name, content] : tiles)
        tileBytes += content.size();
    // If the tiles fitted into the spare room together, the test would pass even if the files
    // already in place were not taken into account.
    ASSERT_GT(tileBytes, SPARE);

    offer(package().finish());
    // Ends the manager in the middle of an extraction, from inside its own callback. The callback
    // is taken away first, so the manager cannot call back into the test while it is being
    // destroyed. The check of manager makes this happen once.
    onEvent = [this](const Event& event) {
        if (event.code == Event::EXTRACTION_PROGRESS && manager) {
            manager->setCallback(nullptr);
            manager.reset();
        }
    };
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntil([&] { return manager == nullptr; }));
    onEvent = nullptr;
    // At least this tile has to be in place at the kill, or the next process would have nothing to
    // set against the room it needs.
    ASSERT_TRUE(std::filesystem::exists(real("/data/downloads/12_3_7/extract/1/13/10/3b3")));

    // Of 16 MiB and 1,000,000 bytes the medium keeps the 16 MiB, so the spare million is left for
    // tiles that take more than that together.
    const auto full = ForwardingFileSystem::mount<ReportsFreeRoom>(PALMountPoint::DATA, 16 * Pal::MIB + SPARE);
    restart();
    ASSERT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTING);
    expectInstallation();
    full->unmount();
}

/// A cache file of that many blocks whose record marks every one as used, so that only the free room can refuse it.
std::string cacheFileOfBlocks(std::size_t blocks)
{
    std::string file = recordOfOneBlock();
    // A byte covers eight blocks, so the number must be a multiple of eight, and the marks must
    // fit into the 65,520 bytes after the header. For 5,120 blocks 640 bytes are set, and 5,120 *
    // 32,768 bytes, which is 160 MiB, follow the record.
    std::fill_n(file.begin() + 16, blocks / 8, '\xff');
    return file + std::string(blocks * 32'768, '\0');
}

TEST_F(OfflineManagerTest, TheMediumKeepsATenthOfItsFreeRoomAndNeverLessThan16MiBForTheRestOfTheDevice)
{
    constexpr auto MIB = static_cast<int64_t>(Pal::MIB);
    // 160 MiB of tiles: a tenth of the room that they need beside 17 MiB more is over 17 MiB.
    const std::string large = package().add("1/13/10/3b2", cacheFileOfBlocks(5'120)).finish();
    const std::string town = package().finish();
    // Learns from the manager what an archive needs instead of computing it here. With no free
    // room the job is refused, and the log names the number behind the words "files take ", which
    // are 11 characters long. Zero means that the line did not come, which the checks below catch.
    const auto roomFor = [&](const std::string& bytes) {
        const auto none = ForwardingFileSystem::mount<ReportsFreeRoom>(PALMountPoint::DATA, 0);
        const Testing::LogCapture log;
        offer(bytes);
        manager->resumeDownloadJob(ID);
        EXPECT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        none->unmount();
        const std::string text = log.text();
        const auto at = text.find("files take ");
        return at == std::string::npos ? int64_t{0} : std::stoll(text.substr(at + 11));
    };
    const int64_t townRoom = roomFor(town);
    const int64_t largeRoom = roomFor(large);
    ASSERT_GT(townRoom, 0);
    ASSERT_GT(largeRoom, 160 * MIB);

    // Free room is what the files need plus what has to stay. For the town 16 MiB is the larger
    // claim, so exactly that passes and 4,096 bytes less does not. For the large map at least 177
    // MiB are free, of which a tenth is 17.7 MiB, so the 17 MiB left over fall short.
    const struct {
        const char* what;
        const std::string& bytes;
        int64_t freeBytes;
        bool installs;
    } cases[] = {
        {"16 MiB beside the files", town, townRoom + 16 * MIB, true},
        {"a block less", town, townRoom + 16 * MIB - 4'096, false},
        {"1 MiB beside the files", town, townRoom + MIB, false},
        {"17 MiB beside the files, less than a tenth of the free room", large, largeRoom + 17 * MIB, false},
    };
    for (const auto& [what, bytes, freeBytes, installs] : cases) {
        SCOPED_TRACE(what);
        // A map installed by the case before, its tiles and its events are cleared, so what is
        // checked below comes from this case.
        manager->clearInstalledMapList();
        std::filesystem::remove_all(real(config->cache));
        codes.clear();
        const auto medium = ForwardingFileSystem::mount<ReportsFreeRoom>(PALMountPoint::DATA, freeBytes);
        offer(bytes, 8);
        manager->resumeDownloadJob(ID);
        if (installs) {
            expectInstallation();
        } else {
            ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
            EXPECT_THAT(std::vector(codes.end() - 2, codes.end()), ElementsAre(Event::JOB_ERASED, Event::FAILED));
            // Room is judged before the first entry is extracted, so a refusal shows no progress
            // and leaves the cache untouched.
            EXPECT_FALSE(saw(Event::EXTRACTION_PROGRESS));
            EXPECT_THAT(filesUnder(config->cache), IsEmpty());
        }
        medium->unmount();
    }
}
// If the archive were opened on the main thread, runUntil would be stuck in the held open, and the
// timeout would show in gaveUp() at the end.
TEST_F(OfflineManagerTest, ReadingTheArchivesTableLeavesTheMainThreadFree)
{
    offer(tinyEntries(package(), "junk/", 2000).finish());
    // The archive is put where the job keeps its download, so the extraction can start at once,
    // and the layer below holds its opening for reading.
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), archive);
    const auto table = ForwardingFileSystem::mount<HeldOpen>(PALMountPoint::DATA, "12_3.zip", 'r');
    manager->resumeCacheExtractingJob(ID);
    EXPECT_TRUE(runUntil([&] { return table->isHeld(); }));
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTING);
    // By its folder a process that ends meanwhile leaves an extraction, rather than a download, to the next.
    EXPECT_TRUE(std::filesystem::is_directory(real("/data/downloads/12_3_7/extract")));
    table->release();
    expectInstallation();
    table->unmount();
    EXPECT_FALSE(table->gaveUp());
}

TEST_F(OfflineManagerTest, APauseOrAnEraseWhileTheTableIsReadReturnsAtOnce)
{
    using Clock = std::chrono::steady_clock;
    offer(tinyEntries(package(), "junk/", 2000).finish());
    // The pause comes first because its pass ends with the map installed and erased again, which
    // gives the erase pass a clean start.
    for (const bool erases : {false, true}) {
        SCOPED_TRACE(erases ? "erase" : "pause");
        Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), archive);
        const auto table = ForwardingFileSystem::mount<HeldOpen>(PALMountPoint::DATA, "12_3.zip", 'r');
        manager->resumeCacheExtractingJob(ID);
        ASSERT_TRUE(runUntil([&] { return table->isHeld(); }));

        // The medium holds the read until it is released, which only this thread does.
        const auto asked = Clock::now();
        if (erases)
            manager->eraseJob(ID);
        else
            manager->pauseCacheExtractingJob(ID);
        const auto held = Clock::now() - asked;
        // A call that waited for its worker could not return within a second: the read is held for
        // up to ten, and the release comes later on this same thread.
        EXPECT_LT(held, std::chrono::seconds(1));
        table->release();
        table->unmount();
        EXPECT_FALSE(table->gaveUp());

        if (erases) {
            EXPECT_TRUE(manager->getActiveJobs().empty());
            // The job is off the list at once, while its folder may take the workers a while
            // longer.
            EXPECT_TRUE(runUntil([&] { return namesIn(config->downloads) == std::vector{"state.dat"s}; }))
                << testing::PrintToString(namesIn(config->downloads));
        } else {
            // The read that was left behind tells nothing: the job waits, paused, and then extracts it all.
            EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTION_PAUSED);
            manager->resumeCacheExtractingJob(ID);
            expectInstallation();
            EXPECT_THAT(codes, testing::Not(testing::Contains(Event::FAILED)));
            manager->eraseDownloadedMap(ID);
            ASSERT_TRUE(runUntilEvent(Event::MAP_ERASED));
        }
    }
    EXPECT_THAT(filesUnder(config->cache), IsEmpty());
}

TEST_F(OfflineManagerTest, AKillAfterAFailedEntryLeavesNoFinishedExtraction)
{
    // Four bytes of the archive are overwritten and none are added, so the directory still fits
    // and the damage shows when the entry itself is read.
    offer(package().finish().replace(5000, 4, "oops"));
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), archive);
    bool failed = false;
    // The extractor runs on the job's own paths without the manager, so the failure does not reach
    // anyone who would delete the job. The disk is left as a process killed right after the
    // failure would leave it.
    const auto extractor = vboost::make_shared<CacheExtractorJob>(
        "/data/downloads/12_3_7/12_3.zip", "/data/downloads/12_3_7/extract", Tasking::TaskManager::create(),
        [&](CacheExtractorJob::Event event, int64_t) { failed = failed || event == CacheExtractorJob::Event::FAILED; });
    extractor->resume();
    ASSERT_TRUE(runUntil([&] { return !extractor->isRunning(); }));
    ASSERT_TRUE(failed);

    restart();
    // The extraction has to be found unfinished. Taken for EXTRACTED, it could be applied with the
    // damaged tile missing. Resumed, it meets the same damage and fails properly.
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTION_PAUSED);
    manager->resumeCacheExtractingJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::FAILED));
    EXPECT_THAT(filesUnder(config->cache), IsEmpty());
}

TEST_F(OfflineManagerTest, EachEntryThatCannotBePlacedIsReportedAndTheOthersAreExtracted)
{
    // Stored entries whose bytes no longer match their checksums, one in each run of entries that a task extracts.
    const std::string large = Testing::noise(300'000);
    std::string bytes = PackageWriter()
                            .add("mapinfo.xml", description(7))
                            .add("1/a", "first")
                            .add("1/b", "damaged early", PackageWriter::Method::STORED)
                            .add("1/c", large)
                            .add("2/d", "damaged late", PackageWriter::Method::STORED)
                            .add("2/e", "last")
                            .finish();
    // Stored entries lie in the archive as they are, so the search finds their content. A capital
    // D changes one byte and leaves the lengths as they were, so just the checksum can tell.
    for (const char* damaged : {"damaged early", "damaged late"})
        bytes[bytes.find(damaged)] = 'D';
    Testing::writeFile(real("/data/job/map.zip"), bytes);

    using Extraction = CacheExtractorJob::Event;
    using Report = std::pair<Extraction, int64_t>;
    std::vector<Report> reports;
    const auto extractor = vboost::make_shared<CacheExtractorJob>(
        "/data/job/map.zip", "/data/job/extract", Tasking::TaskManager::create(),
        [&](Extraction event, int64_t entryBytes) { reports.emplace_back(event, entryBytes); });
    extractor->resume();
    ASSERT_TRUE(runUntil([&] { return !extractor->isRunning(); }));
    // An entry that fails is reported with 0 bytes at its place in the order, and the extraction
    // goes on: 5 is the length of "first" and 4 that of "last". The reports end there without
    // FINISHED, because entries have failed.
    EXPECT_THAT(reports, ElementsAre(Report(Extraction::ENTRY_EXTRACTED, std::ssize(description(7))),
                                     Report(Extraction::ENTRY_EXTRACTED, 5), Report(Extraction::FAILED, 0),
                                     Report(Extraction::ENTRY_EXTRACTED, 300'000), Report(Extraction::FAILED, 0),
                                     Report(Extraction::ENTRY_EXTRACTED, 4)));
    EXPECT_TRUE(filesUnder("/data/job/extract/") ==
                Files({{"mapinfo.xml", description(7)}, {"1/a", "first"}, {"1/c", large}, {"2/e", "last"}}));
    EXPECT_TRUE(Testing::readFile(real("/data/job/map.zip")) == bytes) << "the archive is to stay";

    // The manager gives up the job at the first report, and nothing follows it.
    int failures = 0;
    // The callback counts failures by reference, so a second FAILED from the later damaged entry
    // would show even if it came after the job was gone.
    onEvent = [&](const Event& event) { failures += event.code == Event::FAILED; };
    offer(bytes);
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
    ASSERT_TRUE(runUntil([&] { return namesIn(config->downloads) == std::vector{"state.dat"s}; }));
    EXPECT_EQ(failures, 1);
    EXPECT_THAT(std::vector(codes.end() - 2, codes.end()), ElementsAre(Event::JOB_ERASED, Event::FAILED));
}

TEST_F(OfflineManagerTest, TheMoveToScaleDirectoriesLosesNoFileWhateverFails)
{
    Testing::writeFile(real("/data/loose/file"), "kept");
    // For these paths there is no folder above the scale's own whose content could be moved: for
    // /data/100/ it would be the mount point itself. The file in /data/loose must stay where it
    // is.
    for (const char* tooShort : {"", "/", "/data/", "/data/100/"})
        moveOldDirectoriesToScale(tooShort);
    EXPECT_THAT(namesIn("/data/loose/"), ElementsAre("file"));

    // Pass n lets change number n fail, counted from 0. The two files must exist after it, at the
    // old place or the new, and the first pass without a failure ends the loop.
    for (int changes = 0;; ++changes) {
        std::filesystem::remove_all(real("/data/old/"));
        Testing::writeFile(real("/data/old/en/f"), "first");
        Testing::writeFile(real("/data/old/en/s/t/g"), "second");
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failOnce(changes);
        moveOldDirectoriesToScale("/data/old/en/100/");
        EXPECT_EQ(filesUnder("/data/old/").size(), 2u) << changes;
        if (!storage.hasFailed())
            break;
    }
    // The last pass met no failure, so its move is complete and the scale's folder is the one name
    // left.
    EXPECT_THAT(namesIn("/data/old/en/"), ElementsAre("100"));
}

TEST_F(OfflineManagerTest, ACleanUpDeletesAFileOrAWholeTreeInItsPlace)
{
    const Worker worker = Tasking::TaskManager::create();
    // The path means the same folder with and without a slash at its end, and a plain file in its
    // place has to go as well.
    for (const char* dir : {"/data/downloads/12_3_7/", "/data/downloads/12_3_7"}) {
        SCOPED_TRACE(dir);
        Testing::writeFile(real("/data/downloads/12_3_7"), "a file where the job's directory belongs");
        CleanupJob::execute(dir, worker);
        EXPECT_THAT(namesIn("/data/downloads/"), IsEmpty());

        Testing::writeFile(real("/data/downloads/12_3_7/extract/1/a"), "tile");
        CleanupJob::execute(dir, worker);
        // The name is free as soon as execute() returns, so a new job could use it at once. The
        // tree itself may still be on its way out under another name, which is why the folder
        // above is given time to empty.
        EXPECT_FALSE(std::filesystem::exists(real("/data/downloads/12_3_7")));
        EXPECT_TRUE(runUntil([&] { return namesIn("/data/downloads/").empty(); }));
    }
    CleanupJob::execute("/data/downloads/missing/", worker);
}

TEST_F(OfflineManagerTest, AKillAtAnyChangeNeitherInstallsHalfAMapNorFailsTheJob)
{
    tiles = {{"1/a", Testing::noise(300'000)}, {"2/b", "second"}};
    offer(package().finish());
    // HasFailure() ends the loop once an expectation has failed, as otherwise passes that keep
    // failing could go on without end.
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        manager->clearInstalledMapList();
        std::filesystem::remove_all(real(config->cache));
        {
            Testing::FaultyStorage storage(PALMountPoint::DATA);
            // Change number n and those after it fail, which is how a kill at that point looks to
            // the disk: what came before is there, and nothing follows.
            storage.failFrom(changes);
            manager->resumeDownloadJob(ID);
            ASSERT_TRUE(runUntil([&] {
                return storage.hasFailed() || namesIn(config->downloads) == std::vector{"12_3.version"s, "state.dat"s};
            }));
            // The manager goes while the storage still fails, so its last acts cannot put right
            // what a kill would have left undone.
            manager.reset();
            if (!storage.hasFailed())
                break;
        }
        restart();
        // A map that is listed after the restart must be complete. Half of it in the cache is
        // acceptable as long as the list does not name it, since the job is then resumed and
        // finishes the rest.
        if (!manager->getInstalledMapList().maps.empty()) {
            EXPECT_TRUE(filesUnder(config->cache) == tiles);
        }

        resumeWhatWasFound();
        expectInstallation();
    }
}

TEST_F(OfflineManagerTest, ANewProcessFindsEachStage)
{
    offer(package().finish());
    const auto restartAt = [&](
                               Event::Code code, const std::function<void()>& lastAct = [] {}) {
        onEvent = [&](const Event& event) {
            // The code is replaced at the first hit by one that does not occur in this test.
            // Events that lastAct raises, such as those of pauseAll(), therefore do not run this
            // branch a second time before the manager is gone.
            if (event.code == code && std::exchange(code, Event::MAP_ERASED) == event.code) {
                lastAct();
                manager->setCallback(nullptr);
                manager.reset();
            }
        };
        EXPECT_TRUE(runUntil([&] { return !manager; }));
        onEvent = nullptr;
        restart();
        return manager->getActiveJob(ID).jobType;
    };
    // Two replies stop after 330,000 bytes each, so the download is still unfinished at the first
    // two restarts and the third request can complete it.
    service.script(ARCHIVES, Testing::Fault::stallAfter(330'000), 2);
    manager->resumeDownloadJob(ID);
    EXPECT_EQ(restartAt(Event::DOWNLOAD_PROGRESS), JobType::DOWNLOADING);
    EXPECT_EQ(restartAt(Event::DOWNLOAD_PROGRESS, [&] { manager->pauseAll(); }), JobType::DOWNLOAD_PAUSED);
    const int64_t onDisk = manager->getActiveJob(ID).progress;
    // Each of the two stalled replies has to leave at least 256 KiB on disk, 524,288 bytes
    // together. The next request asks for the archive from exactly the number found here.
    EXPECT_GE(onDisk, 2 * 256 * 1024);

    manager->resumeDownloadJob(ID);
    EXPECT_EQ(restartAt(Event::EXTRACTION_PROGRESS), JobType::EXTRACTING);
    EXPECT_EQ(rangesAsked().back(), "bytes=" + std::to_string(onDisk) + "-");
    EXPECT_EQ(restartAt(Event::EXTRACTION_PROGRESS, [&] { manager->pauseAll(); }), JobType::EXTRACTION_PAUSED);
    manager->resumeCacheExtractingJob(ID);
    EXPECT_EQ(restartAt(Event::EXTRACTION_FINISHED), JobType::EXTRACTED);

    manager->applyJob(ID);
    expectInstallation();
}

TEST_F(OfflineManagerTest, ADescriptionInAFolderOfTheExtractionServesWhenTheTopOneDoesNot)
{
    const JobPaths paths = JobFileUtils(config).getJobPaths(ID, 7);
    const Cancelled running = false;
    // The empty string stands for no description at the top, the other for one that breaks off. In
    // both cases the one in the folder sub has to serve, and it must not be installed along with
    // the tile.
    for (const char* top : {"", "<map id='12'><datasource"}) {
        SCOPED_TRACE(top);
        std::filesystem::remove_all(real(config->downloads));
        std::filesystem::remove_all(real(config->cache));
        if (*top != '\0')
            Testing::writeFile(real(paths.extractFolder + "mapinfo.xml"), top);
        Testing::writeFile(real(paths.extractFolder + "1/a"), "tile");
        Testing::writeFile(real(paths.extractFolder + "sub/mapinfo.xml"), description(7));

        const auto map = CacheApplierJob::apply(paths, config->cache, running);
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(map->id, 12);
        EXPECT_THAT(map->datasources.at(0).files, ElementsAre("1/a"));
        EXPECT_TRUE(filesUnder(config->cache) == Files({{"1/a", "tile"}}));
    }
}

TEST_F(OfflineManagerTest, OfSeveralDescriptionsInFoldersTheLastByNameServesWhateverTheListingOrder)
{
    const JobPaths paths = JobFileUtils(config).getJobPaths(ID, 7);
    Testing::writeFile(real(paths.extractFolder + "a/mapinfo.xml"), description(7));
    Testing::writeFile(real(paths.extractFolder + "b/mapinfo.xml"), description(8));
    Testing::writeFile(real(paths.extractFolder + "1/a"), "tile");
    // In this order b is listed before a. Taking the last one listed would give version 7 from a,
    // whereas the last by name is b with version 8.
    const auto reversed = ForwardingFileSystem::mount<ReversedListings>(PALMountPoint::DATA);
    const auto map = CacheApplierJob::apply(paths, config->cache, false);
    reversed->unmount();
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->datasources.at(0).version, 8);
}

TEST_F(OfflineManagerTest, AnInterruptedApplicationFailsIfItsFirstFilesHaveLeftTheCache)
{
    offer(package().finish());
    applies = false;
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
    manager->applyJob(ID);
    // The main loop does not run meanwhile, so the manager never hears that the files have been moved.
    while (!std::filesystem::exists(real("/data/cache/4/empty")))
        std::this_thread::yield();
    // The tiles that were moved before the restart will be in neither folder once the cache is
    // emptied. Applying what is left would record a map with holes, so the job has to fail
    // instead.
    restart();
    std::filesystem::remove_all(real(config->cache));

    manager->applyJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::FAILED));
    EXPECT_THAT(manager->getInstalledMapList().maps, IsEmpty());
}

TEST_F(OfflineManagerTest, APauseAtEveryEntryCountsEachOnce)
{
    tiles.clear();
    for (int i = 0; i < 70; ++i)
        tiles["1/" + std::to_string(i)] = "tile";
    offer(package().finish());
    applies = false;
    // Pausing and resuming inside the callback interrupts the extraction right after an entry has
    // been counted, which is when counting it again would be easiest.
    onEvent = [&](const Event& event) {
        if (event.code == Event::EXTRACTION_PROGRESS) {
            manager->pauseCacheExtractingJob(ID);
            manager->resumeCacheExtractingJob(ID);
        }
    };
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
    // 70 files of 4 bytes are 280 bytes, to which the description is added. An entry counted again
    // after a resume would raise the sum, and a skipped one would lower it.
    EXPECT_EQ(manager->getActiveJob(ID).progress, 70 * 4 + std::ssize(description(7)));
    manager->applyJob(ID);
    expectInstallation();
}

TEST_F(OfflineManagerTest, ARemountOrANewDownloadBaseLosesNothingAtAnyStage)
{
    offer(package().finish());
    // The first base is the one in use, so it stands for a bare remount. The second changes the
    // folder on the same mount, the third changes the mount too. With four stages this makes
    // twelve passes.
    for (const std::string& base : {"/data/downloads/"s, "/data/moved/"s, "/removable/moved/"s}) {
        for (const Event::Code stage : {Event::DOWNLOAD_PROGRESS, Event::DOWNLOAD_FINISHED, Event::EXTRACTION_PROGRESS,
                                        Event::EXTRACTION_FINISHED}) {
            SCOPED_TRACE(base + std::to_string(stage));
            config->downloads = "/data/downloads/";
            std::filesystem::remove_all(real(config->cache));
            service.forgetRequests();
            restart();
            // The flag belongs to the lambda and starts anew with each pass. It keeps a later
            // event of the same code, such as further progress, from moving the base again.
            onEvent = [&, done = false](const Event& event) mutable {
                if (event.code == stage && !std::exchange(done, true)) {
                    config->downloads = base;
                    manager->onFileSystemMountEvent();
                }
            };
            manager->resumeDownloadJob(ID);
            expectInstallation();
            // A single request for the archive proves that what had been downloaded went along
            // with the move instead of being fetched again.
            EXPECT_EQ(service.requestCount(ARCHIVES), 1);
            EXPECT_FALSE(std::filesystem::exists(real("/data/downloads/12_3_7")));
        }
    }
}

TEST_F(OfflineManagerTest, AMoveCutAtAnyChangeLeavesNoHalfMapInTheOldBase)
{
    tiles = {{"1/a", Testing::noise(300'000)}, {"2/b", "second"}};
    // The cache lies on the removable mount, so failures on the data mount hit the downloads and
    // the move, not the tiles that have arrived in the cache.
    config->cache = "/removable/cache/";
    offer(package().finish());
    for (const std::string& base : {"/removable/moved/"s, "/data/moved/"s}) {
        for (const Event::Code stage : {Event::EXTRACTION_PROGRESS, Event::EXTRACTION_FINISHED}) {
            for (int changes = 0; !HasFailure(); ++changes) {
                SCOPED_TRACE(base + std::to_string(stage) + " cut after " + std::to_string(changes));
                config->downloads = "/data/downloads/";
                std::filesystem::remove_all(real(base));
                std::filesystem::remove_all(real(config->cache));
                restart();
                {
                    Testing::FaultyStorage storage(PALMountPoint::DATA);
                    onEvent = [&, done = false](const Event& event) mutable {
                        if (event.code == stage && !std::exchange(done, true)) {
                            // The failures are switched on at the stage itself, so what the job
                            // wrote earlier in the pass is sound and the move is what gets cut.
                            storage.failFrom(changes);
                            config->downloads = base;
                            manager->onConfigUpdated();
                        }
                    };
                    manager->resumeDownloadJob(ID);
                    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
                    // The callback refers to storage, which ends with this block, so it is taken
                    // away first.
                    onEvent = nullptr;
                    manager.reset();
                    if (!storage.hasFailed())
                        break;
                }
                // The next process is sent back to the old base, as if the change had not been
                // remembered. It has to find enough there, or download it again, to install the
                // whole map, and no half that passes for a finished extraction.
                config->downloads = "/data/downloads/";
                std::filesystem::remove_all(real(config->cache));
                restart();
                resumeWhatWasFound();
                expectInstallation();
                manager->clearInstalledMapList();
            }
        }
    }
}

TEST_F(OfflineManagerTest, AChangeOfBaseDuringTheApplicationStillRecordsTheMap)
{
    offer(package().finish());
    applies = false;
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
    manager->applyJob(ID);
    // Neither the remount nor the new base may interrupt the files on their way into the cache,
    // and the map's record must not get lost between the two bases.
    manager->onFileSystemMountEvent();
    config->downloads = "/removable/moved/";
    manager->onConfigUpdated();
    expectInstallation();
    // The job's folder in the old base goes once the application is over, and the state file
    // stays.
    EXPECT_TRUE(runUntil([&] { return namesIn("/data/downloads/") == std::vector{"state.dat"s}; }));
}

TEST_F(OfflineManagerTest, AJobErasedAndResumedAtOnceStillCompletes)
{
    offer(package().finish());
    std::set stages = {Event::DOWNLOAD_PROGRESS, Event::EXTRACTION_PROGRESS};
    onEvent = [&](const Event& event) {
        // Taking the code out of the set makes each stage act once. Otherwise the resumed job
        // would be erased again at its next progress and would not come to an end.
        if (stages.erase(event.code) > 0) {
            manager->eraseJob(ID);
            manager->resumeDownloadJob(ID);
        }
    };
    manager->resumeDownloadJob(ID);
    expectInstallation();
    // Three downloads from the first byte: the original one and one after each erasure. The
    // missing Range header shows that nothing of an erased job was taken over.
    EXPECT_THAT(rangesAsked(), ElementsAre("(absent)", "(absent)", "(absent)"));
}

TEST_F(OfflineManagerTest, AnErasedJobIsStillListedWhileTheCallbackHearsOfIt)
{
    offer(package().finish());
    // Asking for a pause is enough to put a paused job on the list, without a download that would
    // raise events of its own at the same time.
    manager->pauseDownloadJob(ID);
    std::vector<JobInfo> listed;
    int erasures = 0;
    onEvent = [&](const Event& event) {
        if (event.code == Event::JOB_ERASED && ++erasures == 1) {
            listed = manager->getActiveJobs();
            // Erasing the job again while it is being reported as erased has to do nothing: the
            // count below shows that no second event comes of it.
            manager->eraseJob(ID);
        }
    };
    manager->eraseJob(ID);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(std::pair(listed[0].id, listed[0].jobType), std::pair(ID, JobType::DOWNLOAD_PAUSED));
    EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
    EXPECT_EQ(erasures, 1);
}

TEST_F(OfflineManagerTest, AManagerThatNoSharedPointerOwnsCannotStartOrStop)
{
    // A manager on the stack has no shared owner, and both calls need a shared pointer to it. They
    // throw instead of going on without one.
    Manager unowned(config);
    EXPECT_THROW(unowned.init(), vboost::bad_weak_ptr);
    EXPECT_THROW(unowned.shutdown(), vboost::bad_weak_ptr);
}

TEST_F(OfflineManagerTest, OnlyDirectoriesOfOtherVersionsAreStale)
{
    // Three versions of one job, of which the coming list names the middle one, and the folder of
    // the user's waiting archives, which belongs to no version.
    for (const char* path : {"12_3_6/12_3.zip", "12_3_7/12_3.zip", "12_3_8/12_3.zip", "usercache/kept.zip"})
        Testing::writeFile(real(config->downloads + path), "12345");
    std::vector<JobId> erased;
    onEvent = [&](const Event& event) { erased.push_back(event.id); };
    restart();
    EXPECT_THAT(manager->getActiveJobs(), IsEmpty()) << "there is no list to judge them by";

    offer(package().finish());
    // The five bytes in 12_3_7 become the progress of its job. The folders of versions 6 and 8 are
    // deleted without an event that carries the job's id, since that would look like the erasure
    // of the current job.
    EXPECT_EQ(manager->getActiveJob(ID).progress, 5);
    EXPECT_THAT(erased, ElementsAre(JobId{0, 0}));
    EXPECT_TRUE(runUntil([&] {
        return namesIn(config->downloads) == std::vector{"12_3_7"s, "state.dat"s, "usercache"s};
    }));

    // A sign-in page in place of the list is a failed update, so the known maps stay and jobs are
    // not judged by it.
    service.answer(LIST, "<html>Sign in</html>");
    EXPECT_EQ(updateList(), MapListStatus::FAILED);
    EXPECT_EQ(manager->getMapList().maps.size(), 1u);

    // The list now says 8, which makes the folder of version 7 the stale one. Its job was on the
    // list of jobs, so this time its id is reported.
    offer(archive, 8);
    EXPECT_THAT(erased, ElementsAre(JobId{0, 0}, ID));
}

TEST_F(OfflineManagerTest, TheListRequestSendsAnyTextAsOneValueAndLeavesOutHeadersWithLineBreaks)
{
    service.answer(LIST, "<maplist/>");
    // The texts hold characters that end a parameter. Pasted in raw, they would add a second size
    // and an x; the five names and the size 128 below show that each text arrived as one value.
    config->uuidText = "u&size=99999&x=#";
    config->language = "en GB&x=1";
    ASSERT_EQ(updateList(), MapListStatus::UPDATED);
    const Testing::SeenRequest sent = service.requests(LIST).back();
    EXPECT_THAT(sent.parameterNames, ElementsAre("uuid", "lang", "ver", "size", "scalefactor"));
    EXPECT_EQ(sent.parameter("uuid") + '|' + sent.parameter("lang") + '|' + sent.parameter("size"),
              "u&size=99999&x=#|en GB&x=1|128");
    EXPECT_EQ(sent.header("accept-language"), "en GB&x=1");

    // One date breaks with a carriage return and a line feed, the other with a line feed alone.
    // Either would begin a header line of its own, so the header is left out, while the lang
    // parameter still carries the same kind of text whole.
    for (const std::string date : {"Sat, 20 Jul 2013 12:00:00 GMT\r\nX-Injected: 1", "Sat\n X-Injected: 1"}) {
        config->language = "en\r\nX-Injected: 1";
        std::optional<MapListStatus> status;
        Network::NetworkManager::getInstance()->submit(vboost::make_shared<MapListRequest>(
            config, date, [&](MapListRequest::Response response) { status = response.status; }));
        ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, MapListStatus::UPDATED);

        const Testing::SeenRequest conditional = service.requests(LIST).back();
        EXPECT_EQ(conditional.parameter("lang"), config->language);
        for (const char* header : {"if-modified-since", "accept-language", "x-injected"})
            EXPECT_EQ(conditional.header(header), "(absent)") << header;
        // The other headers still go out, so just the affected ones are dropped and the request is
        // sent all the same.
        EXPECT_EQ(conditional.header("accept-encoding"), "gzip");
    }
}

TEST_F(OfflineManagerTest, EveryListReplyBringsItsDateAndOnlyANewListIsStoredWithIt)
{
    const std::string stored = "Sat, 20 Jul 2013 12:00:00 GMT";
    const std::string later = "Sun, 21 Jul 2013 12:00:00 GMT";
    service.script(LIST, Testing::Fault::reply(200, "<maplist/>", {{"Last-Modified", stored}}), 1);
    ASSERT_EQ(updateList(), MapListStatus::UPDATED);

    const std::tuple<int, const char*, MapListStatus> replies[] = {
        {304, "", MapListStatus::UNCHANGED},
        {200, "<html>Sign in</html>", MapListStatus::FAILED},
        {404, "", MapListStatus::FAILED},
    };
    for (const auto& [status, body, expected] : replies) {
        SCOPED_TRACE(status);
        // The script of the pass before is taken away first, so that it cannot answer in place of
        // the new one.
        service.clearFaults(LIST);
        service.script(LIST, Testing::Fault::reply(status, body, {{"Last-Modified", later}}));

        // Asked twice: first by a bare request, whose response shows the later date, then through
        // the manager, whose state file shows which date is kept.
        std::optional<MapListRequest::Response> reply;
        Network::NetworkManager::getInstance()->submit(vboost::make_shared<MapListRequest>(
            config, stored, [&](MapListRequest::Response response) { reply = std::move(response); }));
        ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply->status, expected);
        EXPECT_EQ(reply->lastModified, later);

        EXPECT_EQ(updateList(), expected);
        // The date has to belong to the list that is stored. Paired with the later date, the old
        // list could be confirmed as unchanged although a newer one had been missed.
        EXPECT_EQ(service.requests(LIST).back().header("if-modified-since"), stored);
        const auto file = Testing::readFile(real(config->downloads + "state.dat"));
        EXPECT_EQ(ManagerState::parse(IO::asBytes(file)).lastModified, stored);
    }
}

TEST_F(OfflineManagerTest, AStateFileThatCannotBeReadWholeIsDeletedAndADamagedOneStays)
{
    const std::filesystem::path state = real(config->downloads + "state.dat");
    Testing::writeFile(state, "");
    // The file has 2 GiB, 2,147,483,648 bytes, one more than a signed 32-bit number can hold.
    std::filesystem::resize_file(state, uint64_t{1} << 31);
    restart();
    EXPECT_THAT(manager->getMapList().maps, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(state));

    // The length says 5 but four characters follow, so the file can be read whole and still makes
    // no state. It counts as empty and stays in its place.
    Testing::writeFile(state, "\5\0\0\0date"s);
    restart();
    EXPECT_THAT(manager->getMapList().maps, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(state));
}

TEST_F(OfflineManagerTest, AStateFileThatCannotBeReadNowIsKeptAndItsJobsAreTakenUpLater)
{
    // A paused job with a known number of bytes is on disk before the fault, so that the last
    // restart can be held against it.
    const int64_t onDisk = downloadUntilHeldBack();
    manager->pauseDownloadJob(ID);
    ASSERT_EQ(manager->getActiveJob(ID).progress, onDisk);
    const std::filesystem::path state = real(config->downloads + "state.dat");
    const std::string stored = Testing::readFile(state);
    {
        const Testing::LogCapture log;
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failReads();
        restart();
        EXPECT_THAT(manager->getMapList().maps, IsEmpty());
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty()) << "there is no list to judge them by";
        EXPECT_TRUE(log.contains(config->downloads + "state.dat cannot be read now"));
    }
    // The failed read must not lead to a rewrite either: the file is compared byte for byte before
    // a working medium is tried.
    EXPECT_EQ(Testing::readFile(state), stored);

    restart();
    EXPECT_EQ(manager->getMapList().maps.size(), 1u);
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::DOWNLOAD_PAUSED);
    EXPECT_EQ(manager->getActiveJob(ID).progress, onDisk);
}

TEST_F(OfflineManagerTest, AJobTakenUpAfterARestartKeepsItsBytesAndAsksWhereTheNewListSays)
{
    const int64_t onDisk = downloadUntilHeldBack();

    // The stored list names an address that serves nothing now.
    service.script(ARCHIVES, Testing::Fault::status(404));
    restart();
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::DOWNLOADING);
    // The bytes on disk are counted before a new reply can bring any. Pausing the job then keeps
    // the address that answers 404 from deciding what becomes of it.
    EXPECT_EQ(manager->getActiveJob(ID).progress, onDisk);
    manager->pauseDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::DOWNLOAD_PAUSED));
    EXPECT_EQ(manager->getActiveJob(ID).progress, onDisk);

    service.clearFaults(ARCHIVES);
    // The address changes while the version stays 7, so the bytes on disk are still the beginning
    // of the same archive and can be kept.
    const std::string moved = Testing::serveArchive(service, archive, "moved.zip");
    service.answer(LIST, "<maplist>" + description(7, moved, archive.size()) + "</maplist>");
    ASSERT_EQ(updateList(), MapListStatus::UPDATED);
    manager->resumeDownloadJob(ID);
    expectInstallation();
    const auto asked = service.requests(ARCHIVES);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().target, "/offline/archives/moved.zip");
    // The rest is asked for at the new address, from the byte where the old one left off.
    EXPECT_EQ(asked.back().header("range"), "bytes=" + std::to_string(onDisk) + "-");
}

TEST_F(OfflineManagerTest, ADownloadTakenUpRunningOrPausedCountsTheBytesOnDiskFromItsFirstEvent)
{
    const int64_t onDisk = downloadUntilHeldBack();
    std::vector<int64_t> runningAt;
    // The first event has to carry the bytes on disk already. A start at 0 would show the user a
    // download that has lost its progress.
    onEvent = [&](const Event& event) {
        if (event.code == Event::DOWNLOAD_RUNNING)
            runningAt.push_back(event.progress);
    };

    // Without a stored list the running job is taken up when the next list comes, where the callback hears of it.
    service.script(ARCHIVES, Testing::Fault::status(404));
    std::filesystem::remove(real(config->downloads + "state.dat"));
    restart();
    offer(archive);
    EXPECT_THAT(runningAt, ElementsAre(onDisk)) << "taken up running";
    ASSERT_TRUE(runUntilEvent(Event::DOWNLOAD_FAILED));

    // A download that has failed is found paused by the next process, so it waits for
    // resumeDownloadJob() below, which covers the second way of taking it up.
    restart();
    ASSERT_EQ(manager->getActiveJob(ID).jobType, JobType::DOWNLOAD_PAUSED);
    service.clearFaults(ARCHIVES);
    runningAt.clear();
    manager->resumeDownloadJob(ID);
    EXPECT_THAT(runningAt, ElementsAre(onDisk)) << "taken up paused";
    EXPECT_EQ(manager->getActiveJob(ID).progress, onDisk);
    expectInstallation();
    EXPECT_EQ(rangesAsked().back(), "bytes=" + std::to_string(onDisk) + "-");
}

TEST_F(OfflineManagerTest, AListThatUnpacksBeyondItsCapFailsAndTheKnownOneStays)
{
    offer(package().finish());
    const std::string list = "<maplist><map id='1'/></maplist>";
    const Testing::LogCapture log;
    // The cap counts unpacked bytes: one more than the cap fails here, and exactly the cap passes
    // at the end.
    service.answer(LIST, Testing::gzippedToSize(list, MapListRequest::REPLY_CAP.bytes + 1));
    EXPECT_EQ(updateList(), MapListStatus::FAILED);
    // The refused list has a map without sources, so one source here means that the list from the
    // offer is still in place.
    EXPECT_EQ(manager->getMapList().maps.at(0).datasources.size(), 1u);
    EXPECT_TRUE(log.contains("SizeCap::admits()[map list reply of"));

    service.answer(LIST, Testing::gzippedToSize(list, MapListRequest::REPLY_CAP.bytes));
    EXPECT_EQ(updateList(), MapListStatus::UPDATED);
}

TEST_F(OfflineManagerTest, AListThatTricklesFailsEachAttemptWithinItsTimeoutAndIsReportedWithinMinutes)
{
    // The first and the default policy's five retries, each cut a timeout after its reply began.
    constexpr int ATTEMPTS = 6;
    constexpr auto TIMEOUT = std::chrono::seconds(30);
    constexpr auto RETRY_DELAY = std::chrono::seconds(1);
    const auto watch = Testing::TransferWatch::start();
    service.script(LIST, Testing::Fault::trickle("<maplist/>"));
    manager->updateMapList();
    for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
        // The attempt must have begun and brought bytes before the clock is moved. It is thus a
        // reply under way that gets cut, and the trickle does not renew the timeout.
        ASSERT_TRUE(runUntil([&] { return watch->started() == attempt && watch->bytes() > 0; })) << attempt;
        advance(TIMEOUT);
        ASSERT_EQ(watch->ended(), attempt);
        // No status is reported until the last attempt has failed. Six attempts of 30 seconds with
        // a second after each come to 186 seconds.
        EXPECT_EQ(listStatus.has_value(), attempt == ATTEMPTS) << attempt;
        advance(RETRY_DELAY);
    }
    EXPECT_EQ(listStatus, MapListStatus::FAILED);
    EXPECT_EQ(service.requestCount(LIST), ATTEMPTS);
}

TEST_F(OfflineManagerTest, AUsersArchiveIsImportedAcrossMountPointsAndARestart)
{
    // An archive with a map, a file that is no archive and a file whose ending is in capitals. The
    // last two have to stay with the user as they are.
    Testing::writeFile(real("/removable/inbox/town.zip"), package().finish());
    Testing::writeFile(real("/removable/inbox/junk.zip"), "junk");
    Testing::writeFile(real("/removable/inbox/notes.ZIP"), "kept");
    applies = false;
    manager->grabUserCaches();
    EXPECT_EQ(listStatus, MapListStatus::UPDATED);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_RUNNING));
    EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("junk.zip", "notes.ZIP"));

    applies = true;
    restart();
    // How far the extraction came before the restart depends on timing. If it was complete, no
    // EXTRACTION_FINISHED comes any more to set off the application, so the test asks for it.
    if (manager->getActiveJob(ID).jobType == JobType::EXTRACTED)
        manager->applyJob(ID);
    expectInstallation();
    EXPECT_EQ(manager->getMapList().maps.size(), 1u);

    // An archive of the version that is already installed is left with the user. The version 8
    // further down is newer and replaces it.
    Testing::writeFile(real("/removable/inbox/same.zip"), package().finish());
    manager->grabUserCaches();
    EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
    EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("junk.zip", "notes.ZIP", "same.zip"));
    std::filesystem::remove(real("/removable/inbox/same.zip"));

    // The tile changes before the package is built, so the content of version 8 differs and the
    // comparison can tell it from version 7.
    tiles["4/empty"] = "newer";
    Testing::writeFile(real("/removable/inbox/newer.zip"), package(8).finish());
    manager->grabUserCaches();
    expectInstallation();
}

TEST_F(OfflineManagerTest, TheMoveOffRemovableStorageLeavesTheMainThreadFree)
{
    Testing::writeFile(real("/removable/inbox/town.zip"), package().finish());
    // Holds the temporary file on the device that the archive is copied into, so the job is caught
    // in the middle of its copy while the main loop goes on.
    const auto copy = ForwardingFileSystem::mount<HeldOpen>(PALMountPoint::DATA, "12_3.zip.tmp", 'w');
    manager->grabUserCaches();
    EXPECT_TRUE(runUntil([&] { return copy->isHeld(); }));
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::IMPORTING);
    // The map is listed from the archive's own description before the archive has arrived on the
    // device.
    EXPECT_EQ(manager->getMapList().maps.size(), 1u);
    copy->release();
    expectInstallation();
    copy->unmount();
    EXPECT_FALSE(copy->gaveUp());
}

TEST_F(OfflineManagerTest, NoListMakesAnImportStale)
{
    offer(package().finish());
    // The list offers version 7 while the user's archive holds 9, so the import already disagrees
    // with the list when it starts.
    Testing::writeFile(real("/removable/inbox/town.zip"), package(9).finish());
    applies = false;
    manager->grabUserCaches();
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));

    config->downloads = "/data/moved/";
    manager->onConfigUpdated();
    // The old directory is renamed as soon as the move begins, and removed only once it is over.
    ASSERT_TRUE(runUntil([&] {
        return !manager->isUpdatingMapList() &&
               std::ranges::none_of(namesIn("/data/downloads/"),
                                    [](const std::string& name) { return name.starts_with("12_3_9"); });
    }));
    restart();
    // The lists now say 8 and then do not name the map at all. Either would make a downloaded job
    // stale, but the import has to outlast both, and the restart after them.
    offer(archive, 8);
    service.answer(LIST, "<maplist><map id='1'/></maplist>");
    updateList();
    restart();

    manager->applyJob(ID);
    expectInstallation();
    EXPECT_EQ(manager->getInstalledMapList().maps.at(0).datasources.at(0).version, 9);
}

TEST_F(OfflineManagerTest, ALinkPlantedInAnExtractionMovesNoPrivateFile)
{
    config->downloads = "/removable/downloads/";
    Testing::writeFile(real("/data/private/settings"), "mine");
    offer(package().finish());
    applies = false;
    manager->resumeDownloadJob(ID);
    ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
    std::filesystem::path extraction;
    // The extraction is found by its name rather than by a path, so the test does not depend on
    // where it is put for downloads on the removable mount.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(real(config->downloads))) {
        if (entry.path().filename() == "extract")
            extraction = entry.path();
    }
    ASSERT_FALSE(extraction.empty());
    // One link leads to a folder and the other to a file, since a walk through folders and a move
    // of files could each follow a link. The job may fail or succeed; the private file has to keep
    // its place, and its content must not show up in the cache.
    Testing::plantLink(real("/data/private"), extraction / "1/linked");
    Testing::plantLink(real("/data/private/settings"), extraction / "4/settings");

    manager->applyJob(ID);
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
    EXPECT_EQ(Testing::readFile(real("/data/private/settings")), "mine");
    for (const auto& [name, bytes] : filesUnder(config->cache))
        EXPECT_NE(bytes, "mine") << name;
}

TEST_F(OfflineManagerTest, APipeOrALinkAmongTheArchivesToImportIsPassedOverAtOnce)
{
    Testing::writeFile(real("/data/private/mine.zip"), package(9).finish());
    Testing::plantLink(real("/data/private/mine.zip"), real("/removable/inbox/linked.zip"));
    // Opening a pipe for reading waits for a writer, and there is none, so a look that opened it
    // would be stuck. The watch below tells whether that happened.
    Testing::plantPipe(real("/removable/inbox/pipe.zip"));
    Testing::writeFile(real("/removable/inbox/town.zip"), package().finish());
    {
        const Testing::PipeWatch watch(real("/removable/inbox/pipe.zip"));
        manager->grabUserCaches();
        EXPECT_FALSE(watch.expired());
    }
    expectInstallation();
    // Version 7 shows that the map came from town.zip, as the archive behind the link holds
    // version 9.
    EXPECT_EQ(manager->getInstalledMapList().maps.at(0).datasources.at(0).version, 7);
    EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("linked.zip", "pipe.zip"));
    EXPECT_TRUE(std::filesystem::exists(real("/data/private/mine.zip")));
}

TEST_F(OfflineManagerTest, AnArchiveThatTheMediumFailsToReadStaysUntilItCanBeRead)
{
    Testing::writeFile(real("/removable/inbox/town.zip"), package().finish());
    Testing::writeFile(real("/removable/inbox/junk.zip"), "junk");
    {
        Testing::FaultyStorage storage(PALMountPoint::REMOVABLE);
        storage.failReads();
        manager->grabUserCaches();
        // While reads fail, a sound archive and junk cannot be told apart, so no job starts and
        // both stay. The second look, on a working medium, takes the sound one and leaves the
        // junk.
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("junk.zip", "town.zip"));
    }
    manager->grabUserCaches();
    expectInstallation();
    EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("junk.zip"));
}

/// Forgets the installed map and its tiles, and starts a new process.
void uninstallAndRestart(OfflineTest& test)
{
    // The list is cleared before the tiles go and before the new process starts, so that process
    // finds neither a record nor a tile of the map.
    test.manager->clearInstalledMapList();
    std::filesystem::remove_all(test.real(test.config->cache));
    test.restart();
}

TEST_F(OfflineManagerTest, AUsersArchiveIsBackWhereItCameFromAfterAnyFailureOfItsImport)
{
    const std::string bytes = package().finish();
    const auto home = real("/removable/inbox/town.zip");
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        Testing::writeFile(home, bytes);
        bool failed = false;
        {
            Testing::FaultyStorage storage(PALMountPoint::DATA);
            // One change fails and those after it work, unlike a kill, so the manager can and must
            // clean up in the same process.
            storage.failOnce(changes);
            manager->grabUserCaches();
            ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
            failed = storage.hasFailed();
        }
        // Two ends are allowed: installed with the archive gone from the user's folder, or not
        // installed with the archive back there whole.
        if (saw(Event::APPLIED)) {
            EXPECT_FALSE(std::filesystem::exists(home));
            EXPECT_TRUE(filesUnder(config->cache) == tiles);
        } else {
            EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(home) && Testing::readFile(home) == bytes; }));
        }
        // The waiting place has to empty in both cases, as a new process sends home what it finds
        // there.
        EXPECT_TRUE(runUntil([&] { return namesIn(config->downloads + "usercache/").empty(); }));
        if (!failed)
            break;
        uninstallAndRestart(*this);
    }
}

TEST_F(OfflineManagerTest, AUsersArchiveIsBackWhereItCameFromWhenItsJobIsErasedBeforeTheMapIsApplied)
{
    const std::string bytes = package().finish();
    const auto home = real("/removable/inbox/town.zip");
    applies = false;
    for (const Event::Code stage :
         {Event::JOB_ERASED, Event::EXTRACTION_RUNNING, Event::EXTRACTION_PROGRESS, Event::EXTRACTION_FINISHED}) {
        SCOPED_TRACE(stage);
        Testing::writeFile(home, bytes);
        // For the stage JOB_ERASED this asks for the erasure once more from within it, and the
        // archive must still come home once.
        onEvent = [&, done = false](const Event& event) mutable {
            if (event.code == stage && !std::exchange(done, true))
                manager->eraseJob(ID);
        };
        manager->grabUserCaches();
        // The first stage stands for at once: the move may not even have begun.
        if (stage == Event::JOB_ERASED)
            manager->eraseJob(ID);
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(home) && Testing::readFile(home) == bytes; }));
        EXPECT_THAT(filesUnder(config->cache), IsEmpty());
        EXPECT_TRUE(runUntil([&] { return namesIn(config->downloads + "usercache/").empty(); }));
    }

    // A process killed while the archive was on its way home gives it to the next one.
    std::filesystem::remove(home);
    Testing::writeFile(real(config->downloads + "usercache/town.zip"), bytes);
    restart();
    EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(home) && Testing::readFile(home) == bytes; }));
}

/// Has the manager import this archive from the user's directory, and waits until it is extracted.
bool importUntilExtracted(OfflineTest& test, const std::string& bytes)
{
    Testing::writeFile(test.real("/removable/inbox/town.zip"), bytes);
    // Turns applies off and leaves it off, so the job stays extracted until the caller erases or
    // applies it. The result is false if the extraction did not finish, and callers assert it.
    test.applies = false;
    test.manager->grabUserCaches();
    return test.runUntilEvent(Event::EXTRACTION_FINISHED);
}

TEST_F(OfflineManagerTest, AUsersArchiveIsBackWhenAMoveToAnotherBaseIsCutShortOrFails)
{
    const std::string bytes = package().finish();
    const auto home = real("/removable/inbox/town.zip");
    // Goes back to the first base before the restart, so that each round has the same change of
    // base ahead of it.
    const auto importAgain = [&] {
        config->downloads = "/data/downloads/";
        restart();
        return importUntilExtracted(*this, bytes);
    };
    const auto expectHome = [&] {
        EXPECT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(home) && Testing::readFile(home) == bytes; }));
    };

    // Erased as soon as the move has begun, to another mount or on the same one.
    for (const std::string& base : {"/removable/moved/"s, "/data/moved/"s}) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(importAgain());
        config->downloads = base;
        manager->onConfigUpdated();
        // The main loop does not run between these calls, so the erasure meets the move at its
        // very start.
        manager->eraseJob(ID);
        expectHome();
    }

    // One change of the move fails, and the job fails or is erased afterwards.
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        ASSERT_TRUE(importAgain());
        bool failed = false;
        {
            Testing::FaultyStorage storage(PALMountPoint::DATA);
            storage.failOnce(changes);
            config->downloads = "/data/moved/";
            manager->onConfigUpdated();
            // Either the job has failed and is gone, or the description has arrived in the new
            // base, which shows the move to be far enough on for the job to be erased there.
            ASSERT_TRUE(runUntil([&] {
                return manager->getActiveJobs().empty() ||
                       std::filesystem::exists(real("/data/moved/12_3_7/extract/mapinfo.xml"));
            }));
            failed = storage.hasFailed();
        }
        // If the job has failed already, this has nothing to erase, and the archive must be home
        // all the same.
        manager->eraseJob(ID);
        expectHome();
        if (!failed)
            break;
    }
}

TEST_F(OfflineManagerTest, ArchivesOfOneNameComeBackBesideWhatTheUserHasPutThereMeanwhile)
{
    // Two maps from archives of one name, the second given while the first was out, and then a third file of it.
    const std::string first = package().finish();
    const std::string second =
        PackageWriter()
            .add("mapinfo.xml", "<map id='13'><version>7</version><datasource id='3'><size>9</size></datasource></map>")
            .add("1/a", "tile")
            .finish();
    const std::string home = "/removable/inbox/";
    // The first import takes town.zip away, so the name is free for the second, and both jobs
    // remember the same place.
    for (const std::string& bytes : {first, second})
        ASSERT_TRUE(importUntilExtracted(*this, bytes));
    Testing::writeFile(real(home + "town.zip"), "mine");

    manager->eraseJob(ID);
    manager->eraseJob({13, 3});
    // The contents are compared without their names, since two of the three files have to take
    // other names. A multiset also shows a file that came home twice.
    const std::multiset<std::string> all = {first, second, "mine"};
    EXPECT_TRUE(runUntil([&] { return contentsOf(home) == all; }));
    EXPECT_TRUE(Testing::readFile(real(home + "town.zip")) == "mine");
    // The archive is at home before its waiting copy goes.
    EXPECT_TRUE(runUntil([&] { return namesIn(config->downloads + "usercache/").empty(); }));
}

TEST_F(OfflineManagerTest, AFileThatTheUserPutsInDuringTheCopyHomeIsKept)
{
    const std::string bytes = package().finish();
    const std::string home = "/removable/inbox/";
    ASSERT_TRUE(importUntilExtracted(*this, bytes));

    // The name is free when the copy begins and taken before it ends. A check at the start is
    // therefore not enough: the archive has to give way to another name once it is complete.
    const auto user = ForwardingFileSystem::mount<UserPutsAFileDuringACopy>(PALMountPoint::REMOVABLE,
                                                                            real(home + "town.zip"), "mine");
    manager->eraseJob(ID);
    const std::multiset<std::string> both = {bytes, "mine"};
    EXPECT_TRUE(runUntil([&] { return contentsOf(home) == both; }));
    user->unmount();
    EXPECT_TRUE(Testing::readFile(real(home + "town.zip")) == "mine");
}

TEST_F(OfflineManagerTest, AUsersArchiveThatCannotLeaveItsJobKeepsTheJobForALaterProcess)
{
    const std::string bytes = package().finish();
    const std::string home = "/removable/inbox/";
    ASSERT_TRUE(importUntilExtracted(*this, bytes));

    // The archive has no place to wait in, and a file of its name is where it came from.
    const auto waiting = real(config->downloads + "usercache");
    std::filesystem::remove_all(waiting);
    // A plain file in the place of the folder usercache keeps anything from being put there, and
    // the name at home is taken by the next line. With both ways blocked, the erasure has to leave
    // the archive in its job.
    Testing::writeFile(waiting, "");
    Testing::writeFile(real(home + "town.zip"), "mine");
    manager->eraseJob(ID);
    std::filesystem::remove(waiting);

    // The waiting place can be made again now, and the new process finds the job with its
    // extraction complete. Erased once more, the job lets the archive go home beside the user's
    // file.
    restart();
    ASSERT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTED);
    manager->eraseJob(ID);
    const std::multiset<std::string> both = {bytes, "mine"};
    EXPECT_TRUE(runUntil([&] { return contentsOf(home) == both; }));
}

TEST_F(OfflineManagerTest, AnArchiveThatCannotBeMovedStaysWithTheUser)
{
    Testing::writeFile(real("/removable/inbox/town.zip"), package().finish());
    Testing::FaultyStorage storage(PALMountPoint::DATA);
    // From change 0 on nothing can be written to the device, so the import has nowhere to put the
    // archive and must end with the user's folder as it was.
    storage.failFrom(0);
    manager->grabUserCaches();
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
    EXPECT_THAT(namesIn("/removable/inbox/"), ElementsAre("town.zip"));
}

/// How many files under the folder, at any depth, hold these bytes.
long copiesUnder(const OfflineTest& test, const std::string& dir, const std::string& bytes)
{
    // The workers may delete files meanwhile: a count is taken again until a pass sees the whole tree.
    for (;;) {
        long copies = 0;
        std::error_code changed;
        // An error moves the iterator to its end and so ends the pass, after which changed asks
        // for another. The folder itself has to exist, because failing to open it starts the count
        // again as well.
        for (auto entry = std::filesystem::recursive_directory_iterator(test.real(dir), changed);
             !changed && entry != std::filesystem::recursive_directory_iterator(); entry.increment(changed)) {
            // A file may vanish between its listing and these questions. A separate error variable
            // keeps that from spoiling the whole pass. Comparing sizes first spares the reading of
            // files that cannot match.
            std::error_code gone;
            if (entry->is_regular_file(gone) && entry->file_size(gone) == bytes.size() &&
                Testing::readFile(entry->path()) == bytes)
                ++copies;
        }
        if (!changed)
            return copies;
    }
}

/// The download base holds the installed record and nothing of a job, and no archive waits to go home.
bool holdsOnlyTheRecord(const OfflineTest& test)
{
    auto names = test.namesIn(test.config->downloads);
    // The state file may be there or not, so it does not count. The folder usercache has to exist
    // but must be empty.
    std::erase(names, "state.dat");
    return names == std::vector<std::string>{"12_3.version", "usercache"} &&
           test.namesIn(test.config->downloads + "usercache/").empty();
}

TEST_F(OfflineManagerTest, AnImportKilledAtAnyChangeGoesOnAsAnImportAndLosesNothing)
{
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        Testing::writeFile(real(inbox + "town.zip"), bytes);
        bool killed = false;
        {
            // Both mounts fail from the same moment, as a kill stops the work in the user's folder
            // and on the device at once.
            Testing::FaultyStorage storage({PALMountPoint::DATA, PALMountPoint::REMOVABLE});
            storage.failFrom(changes);
            manager->grabUserCaches();
            ASSERT_TRUE(runUntil([&] { return storage.hasFailed() || manager->getActiveJobs().empty(); }));
            killed = storage.hasFailed();
            manager->setCallback(nullptr);
            manager.reset();
        }
        restart();
        // Kept for the message of the check below, which tells at what stage the new process found
        // the job if it does not come to an end.
        const JobType found = manager->getActiveJob(ID).jobType;
        // Whatever the application asks, even a download of the map that the archive brought to the list.
        resumeWhatWasFound();
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }))
            << "taken up as " << static_cast<int>(found) << ", now "
            << static_cast<int>(manager->getActiveJob(ID).jobType);
        if (manager->getInstalledMapList().maps.empty()) {
            // What did not get installed is back with the user, whole, and installs at the next look.
            ASSERT_TRUE(runUntil([&] { return namesIn(inbox) == std::vector{"town.zip"s}; }))
                << testing::PrintToString(namesIn(inbox));
            EXPECT_TRUE(Testing::readFile(real(inbox + "town.zip")) == bytes);
            manager->grabUserCaches();
            ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        }
        // Exactly one map is installed by now, from the job that was taken up or from the second
        // look at the user's folder.
        ASSERT_EQ(manager->getInstalledMapList().maps.size(), 1u);
        // A download of the map, paused or not, is no job that could ever finish.
        manager->pauseDownloadJob(ID);
        manager->resumeDownloadJob(ID);
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        EXPECT_TRUE(filesUnder(config->cache) == tiles);
        EXPECT_TRUE(runUntil([&] { return holdsOnlyTheRecord(*this); }))
            << testing::PrintToString(filesUnder(config->downloads).size());
        EXPECT_THAT(namesIn(inbox), IsEmpty());
        if (!killed)
            break;
        // Clears the map and its tiles, so the next pass imports the same version again instead of
        // finding it installed.
        uninstallAndRestart(*this);
    }
}

TEST_F(OfflineManagerTest, AUsersFolderThatCannotBeChangedKeepsItsArchiveAndTheDeviceOneCopyAtMost)
{
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    Testing::writeFile(real(inbox + "town.zip"), bytes);
    Testing::FaultyStorage readOnly(PALMountPoint::REMOVABLE);
    // Reading the removable mount works while changes to it fail, so the archive can be copied but
    // not taken away. Another look could copy it once more, which is why the copies on the device
    // are counted.
    readOnly.failFrom(0);
    const auto atMostOneCopy = [&] {
        EXPECT_LE(copiesUnder(*this, "/data/", bytes), 1);
        EXPECT_THAT(namesIn(inbox), ElementsAre("town.zip"));
    };

    // Looked at again while its job runs, and erased on its way, time after time.
    applies = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        onEvent = [&, done = false](const Event& event) mutable {
            if (event.code == Event::EXTRACTION_RUNNING && !std::exchange(done, true)) {
                // The look leaves the job alone, rather than start it again from another copy.
                const auto erased = std::ranges::count(codes, Event::JOB_ERASED);
                manager->grabUserCaches();
                EXPECT_EQ(std::ranges::count(codes, Event::JOB_ERASED), erased);
                atMostOneCopy();
                manager->eraseJob(ID);
            }
        };
        manager->grabUserCaches();
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        onEvent = nullptr;
        EXPECT_TRUE(runUntil([&] { return copiesUnder(*this, "/data/", bytes) == 0; }));
        atMostOneCopy();
    }

    // Looked at again in later processes, which take the job up.
    for (int life = 0; life < 3; ++life) {
        restart();
        // The archive is still in the user's folder, so this look meets the job that the restart
        // has just taken up. It must not bring a second copy.
        manager->grabUserCaches();
        atMostOneCopy();
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJob(ID).jobType == JobType::EXTRACTED; }));
        atMostOneCopy();
        EXPECT_EQ(copiesUnder(*this, "/data/", bytes), 0) << "a copy kept once the map is extracted";
    }

    // The map is installed from the one copy, and the user's file stays where it is, looked at in vain from then on.
    applies = true;
    restart();
    resumeWhatWasFound();
    expectInstallation();
    EXPECT_EQ(copiesUnder(*this, "/data/", bytes), 0);
    restart();
    manager->grabUserCaches();
    // The installed version is the one in the file that still lies there, so the look starts no
    // job and makes no copy.
    EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
    atMostOneCopy();
}

TEST_F(OfflineManagerTest, AnImportWhoseRecordCannotBeWrittenFailsAndLeavesTheArchiveWithTheUser)
{
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    for (const char* record : {"state.dat", "import.dat", "origin.dat"}) {
        SCOPED_TRACE(record);
        Testing::writeFile(real(inbox + "town.zip"), bytes);
        // An earlier pass has left its FAILED in codes, which the check below would otherwise take
        // for this one's.
        codes.clear();
        // A record is written under a temporary name first, so refusing that name stops the
        // record. The job's folder is part of the ending, which leaves the state.dat of the
        // download base itself writable.
        const auto refusing =
            ForwardingFileSystem::mount<RefusesWrites>(PALMountPoint::DATA, "12_3_7/"s + record + ".tmp");
        manager->grabUserCaches();
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
        refusing->unmount();
        EXPECT_TRUE(saw(Event::FAILED));
        EXPECT_THAT(namesIn(inbox), ElementsAre("town.zip"));
        EXPECT_EQ(copiesUnder(*this, "/data/", bytes), 0);
    }
}

TEST_F(OfflineManagerTest, AnImportWhoseRecordIsLostGivesItsArchiveBackAndOneThatCannotBeReadNowWaits)
{
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    const std::string dir = config->downloads + "12_3_7/";
    const auto backAs = [&](const std::string& name) {
        return runUntil([&] {
            return manager->getActiveJobs().empty() && namesIn(inbox) == std::vector{name} &&
                   namesIn(config->downloads + "usercache/").empty() && Testing::readFile(real(inbox + name)) == bytes;
        });
    };
    struct Loss {
        const char* record;
        const char* backAs;
    };
    // What is lost decides the name. Without origin.dat the place the archive came from is
    // unknown, and the name is made of the ids and the version: map_12_3_7.zip. Without one of the
    // other two the old name is still known.
    for (const auto& [record, name] :
         {Loss{"import.dat", "town.zip"}, Loss{"origin.dat", "map_12_3_7.zip"}, Loss{"state.dat", "town.zip"}}) {
        SCOPED_TRACE(record);
        ASSERT_TRUE(importUntilExtracted(*this, bytes));
        manager.reset();
        std::filesystem::remove(real(dir + record));
        restart();
        // The new process may send the archive home by itself or still find a job. In the second
        // case the erasure has to do it, and the result must be the same.
        if (!manager->getActiveJobs().empty())
            manager->eraseJob(ID);
        EXPECT_TRUE(backAs(name)) << testing::PrintToString(namesIn(inbox));
        std::filesystem::remove(real(inbox + name));
    }

    // A record that the medium fails to read leaves the job as it is, for a later process.
    ASSERT_TRUE(importUntilExtracted(*this, bytes));
    manager.reset();
    {
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        // This one record fails to read and the rest of the medium works. Taken as lost, it would
        // send the archive home under a made-up name, so the job has to be left alone until the
        // record can be read.
        storage.failReads("12_3_7/origin.dat");
        restart();
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        manager.reset();
    }
    EXPECT_TRUE(std::filesystem::exists(real(dir + "imported.zip")));
    restart();
    ASSERT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTED);
    manager->eraseJob(ID);
    EXPECT_TRUE(backAs("town.zip"));
}

TEST_F(OfflineManagerTest, AKillOnTheWayHomeLeavesTheUsersFolderWithTheArchiveOnceAndNothingElse)
{
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    const std::string waiting = config->downloads + "usercache/";
    // The inbox must hold that one name, so neither a second copy nor a half one under a temporary
    // name lies beside it, and no job or waiting archive is left to bring another.
    const auto onceAtHome = [&] {
        return runUntil([&] {
            return namesIn(inbox) == std::vector{"town.zip"s} && namesIn(waiting).empty() &&
                   manager->getActiveJobs().empty();
        });
    };
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        ASSERT_TRUE(importUntilExtracted(*this, bytes));
        bool killed = false;
        {
            Testing::FaultyStorage storage({PALMountPoint::DATA, PALMountPoint::REMOVABLE});
            storage.failFrom(changes);
            manager->eraseJob(ID);
            ASSERT_TRUE(runUntil([&] { return storage.hasFailed() || namesIn(inbox) == std::vector{"town.zip"s}; }));
            killed = storage.hasFailed();
            manager->setCallback(nullptr);
            manager.reset();
        }
        restart();
        // A job whose archive could not leave is there again, and is erased again.
        if (!manager->getActiveJobs().empty())
            manager->eraseJob(ID);
        EXPECT_TRUE(onceAtHome()) << testing::PrintToString(namesIn(inbox));
        EXPECT_TRUE(Testing::readFile(real(inbox + "town.zip")) == bytes);
        EXPECT_EQ(copiesUnder(*this, "/data/", bytes), 0);
        std::filesystem::remove(real(inbox + "town.zip"));
        if (!killed)
            break;
    }

    // A card pulled during the move left the archive both in the user's folder and on its way there.
    Testing::writeFile(real(inbox + "town.zip"), bytes);
    Testing::writeFile(real(waiting + "town.zip"), bytes);
    // The copy at home is whole already, so the waiting one has to go without being delivered
    // again under another name.
    restart();
    EXPECT_TRUE(onceAtHome()) << testing::PrintToString(namesIn(inbox));

    // A copy that a killed process began while its archive waits, beside files of the user's: one named as copies were
    // named once, one of the length and form of a copy's name but for its digits, and one named exactly as the copy of
    // an archive of which nothing waits.
    Testing::writeFile(real(waiting + "harbour.zip"), bytes);
    // The name of a copy follows from the archive's name, so a new process can recognise the half
    // copy by the archive that waits. harbour.zip waits, hence this leftover is swept and the
    // archive copied anew.
    Testing::writeFile(real(inbox + FileMoveJob::homewardCopyName("harbour.zip")), bytes.substr(0, bytes.size() / 2));
    const std::vector users = {".vorlatmaps-town.zip.part"s, ".vorlatmaps-town-and-harbour.part"s, "notes.part"s,
                               FileMoveJob::homewardCopyName("town.zip")};
    // Guards the example itself: if the form of a copy's name changes, this fails, and the second
    // name has to be given the new length.
    ASSERT_EQ(users[1].size(), FileMoveJob::homewardCopyName("town.zip").size());
    for (const std::string& name : users)
        Testing::writeFile(real(inbox + name), "mine");
    restart();
    std::vector expected = users;
    // Expected are the user's four files and the two archives. The half copy is not among them.
    expected.insert(expected.end(), {"harbour.zip"s, "town.zip"s});
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(runUntil([&] { return namesIn(inbox) == expected && namesIn(waiting).empty(); }))
        << testing::PrintToString(namesIn(inbox));
    EXPECT_TRUE(Testing::readFile(real(inbox + "harbour.zip")) == bytes);
    for (const std::string& name : users)
        EXPECT_EQ(Testing::readFile(real(inbox + name)), "mine") << name;
}

TEST_F(OfflineManagerTest, ACopyOnItsWayHomeUnderANumberedWaitingNameIsSweptAfterAKill)
{
    // Another archive of the user's name waited when this one was sent home, so it waits under a numbered name, and had
    // come home before the kill.
    const std::string bytes = package().finish();
    const std::string inbox = "/removable/inbox/";
    const std::string waiting = config->downloads + "usercache/";
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        ASSERT_TRUE(importUntilExtracted(*this, bytes));
        // Takes the plain name in the waiting folder, so the archive that is sent home has to wait
        // under another one.
        Testing::writeFile(real(waiting + "town.zip"), "another version's archive");
        bool killed = false;
        {
            Testing::FaultyStorage storage({PALMountPoint::DATA, PALMountPoint::REMOVABLE});
            storage.failFrom(changes);
            manager->eraseJob(ID);
            ASSERT_TRUE(runUntil([&] {
                return storage.hasFailed() ||
                       (namesIn(inbox) == std::vector{"town.zip"s} && namesIn(waiting).size() == 1);
            }));
            killed = storage.hasFailed();
            manager->setCallback(nullptr);
            manager.reset();
        }
        // Removed as if it had gone home. Nothing waits under the plain name any more, so a half
        // copy can be recognised by the numbered name alone.
        std::filesystem::remove(real(waiting + "town.zip"));
        restart();
        if (!manager->getActiveJobs().empty())
            manager->eraseJob(ID);
        EXPECT_TRUE(runUntil([&] {
            // The archive may have come home under another name than town.zip, so the names are
            // not compared: there has to be one file, and it has to be whole.
            const auto names = namesIn(inbox);
            return names.size() == 1 && Testing::readFile(real(inbox + names.front())) == bytes &&
                   namesIn(waiting).empty() && manager->getActiveJobs().empty();
        })) << testing::PrintToString(namesIn(inbox));
        // The names differ from pass to pass, so the folder is emptied by what it holds. A file
        // left here would take the name that the next import needs.
        for (const std::string& name : namesIn(inbox))
            std::filesystem::remove(real(inbox + name));
        if (!killed)
            break;
    }
}

} // namespace
} // namespace CacheDownload
