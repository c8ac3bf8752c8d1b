#include "tests/offline/OfflineTest.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ForwardingFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <functional>

// What a new process makes of the job directory that a killed one left, and of the user's archive in it.
namespace CacheDownload {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/// Where the user's archive is in its job's directory, from its move on: as the extraction finds it, or kept under a
/// name that only a user's archive has.
const struct Stage {
    const char* name;
    std::function<void(const fs::path& job)> leave;
    bool kept = false;
} STAGES[] = {
    {"moved in",
     [](const fs::path& job) {
         fs::remove_all(job / "extract");
         fs::rename(job / "imported.zip", job / "12_3.zip");
     }},
    {"part way through its extraction",
     [](const fs::path& job) {
         fs::remove_all(job / "extract/1/5");
         fs::remove_all(job / "extract/4");
         fs::rename(job / "imported.zip", job / "12_3.zip");
     }},
    {"with every entry extracted", [](const fs::path& job) { fs::rename(job / "imported.zip", job / "12_3.zip"); }},
    {"kept once extracted", [](const fs::path&) {}, true},
};

/// Fails every rename into a folder, as a medium does that has lost its room for a new name there.
class RefusesRenamesInto final : public Testing::ForwardingFileSystem {
public:
    RefusesRenamesInto(PALMountPoint point, std::string folder)
        : ForwardingFileSystem(point)
        , folder_(std::move(folder))
    {}

    int fsRename(Path from, Path to) override
    {
        if (!to.starts_with(folder_))
            return ForwardingFileSystem::fsRename(from, to);
        kdSetError(KD_ENOSPC);
        return -1;
    }

private:
    std::string folder_;
};

class TakenUpAfterAKill : public OfflineTest {
protected:
    static constexpr const char* INBOX = "/removable/inbox/";

    [[nodiscard]] fs::path job(const std::string& name = "") const
    {
        return real(config->downloads + "12_3_7/" + name);
    }

    /// Imports the archive until it is extracted, and kills the process there.
    void importAndKill(const std::string& bytes)
    {
        Testing::writeFile(real(INBOX + "town.zip"s), bytes);
        applies = false;
        manager->grabUserCaches();
        ASSERT_TRUE(runUntilEvent(Event::EXTRACTION_FINISHED));
        kill();
    }

    void kill()
    {
        manager->setCallback(nullptr);
        manager.reset();
    }

    /// Kills the process as soon as the first entry of the extraction is in place.
    void killAtTheFirstEntry()
    {
        onEvent = [this](const Event& event) {
            if (event.code == Event::EXTRACTION_PROGRESS && manager)
                kill();
        };
    }

    /// Of the user's archive, as the stage stores it: the job holds the only copy.
    static constexpr int32_t THE_ONLY_COPY = 1;

    /// Stores the job's stage as the format page gives it: the stage and whose archive it is, two int32.
    void storeStage(JobType type, int32_t source) const
    {
        std::string bytes;
        for (const int32_t value : {static_cast<int32_t>(type), source}) {
            for (int byte = 0; byte < 4; ++byte)
                bytes += static_cast<char>(static_cast<uint32_t>(value) >> (8 * byte));
        }
        Testing::writeFile(job("state.dat"), bytes);
    }

    void loseEveryRecord() const
    {
        for (const char* record : {"state.dat", "import.dat", "origin.dat"})
            fs::remove(job(record));
    }

    /// Forgets the installed map and its tiles.
    void uninstall()
    {
        manager->eraseDownloadedMap(ID);
        ASSERT_TRUE(runUntil([&] { return manager->getInstalledMapList().maps.empty(); }));
    }

    /// How many files under the folder hold these bytes.
    [[nodiscard]] long copiesUnder(const std::string& dir, const std::string& bytes) const
    {
        return std::ranges::count_if(filesUnder(dir), [&](const auto& file) { return file.second == bytes; });
    }

    /// The download base keeps the list and the empty folder of archives on their way home, and nothing of a job.
    [[nodiscard]] bool holdsNoJob() const
    {
        return namesIn(config->downloads) == std::vector{"state.dat"s, "usercache"s} &&
               namesIn(config->downloads + "usercache/").empty();
    }
};

TEST_F(TakenUpAfterAKill, AJobThatLostEveryRecordButItsArchiveGivesTheArchiveBackFromEveryStage)
{
    const std::string bytes = package().finish();
    for (const auto& [stage, leave, kept] : STAGES) {
        SCOPED_TRACE(stage);
        importAndKill(bytes);
        leave(job());
        loseEveryRecord();

        restart();
        // Its own name is lost with the records.
        EXPECT_TRUE(runUntil([&] {
            return manager->getActiveJobs().empty() && namesIn(INBOX) == std::vector{"map_12_3_7.zip"s} && holdsNoJob();
        })) << testing::PrintToString(namesIn(INBOX));
        EXPECT_TRUE(Testing::readFile(real(INBOX + "map_12_3_7.zip"s)) == bytes);
        EXPECT_THAT(filesUnder(config->cache), IsEmpty());
        fs::remove(real(INBOX + "map_12_3_7.zip"s));
        restart();
    }

    // A list that offers the map in another version cannot download this one again either.
    offer(package(8).finish(), 8);
    importAndKill(bytes);
    STAGES[0].leave(job());
    loseEveryRecord();
    restart();
    EXPECT_TRUE(runUntil([&] { return namesIn(INBOX) == std::vector{"map_12_3_7.zip"s} && holdsNoJob(); }))
        << testing::PrintToString(namesIn(INBOX));
    EXPECT_TRUE(Testing::readFile(real(INBOX + "map_12_3_7.zip"s)) == bytes);
    fs::remove(real(INBOX + "map_12_3_7.zip"s));
    restart();

    // Whether the archive is whole cannot be told while the medium fails to read it: the job waits for a later process.
    importAndKill(bytes);
    STAGES[0].leave(job());
    loseEveryRecord();
    {
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failReads("12_3_7/12_3.zip");
        restart();
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        kill();
    }
    EXPECT_TRUE(fs::exists(job("12_3.zip")));
    restart();
    EXPECT_TRUE(runUntil([&] { return namesIn(INBOX) == std::vector{"map_12_3_7.zip"s} && holdsNoJob(); }));
}

TEST_F(TakenUpAfterAKill, AJobThatLostEveryRecordButItsArchiveInstallsWhereTheListCanDownloadTheMap)
{
    offer(package().finish());
    for (const auto& [stage, leave, kept] : STAGES) {
        if (kept)
            continue;
        SCOPED_TRACE(stage);
        importAndKill(archive);
        leave(job());
        loseEveryRecord();

        applies = true;
        restart();
        resumeWhatWasFound();
        expectInstallation();
        EXPECT_THAT(namesIn(INBOX), IsEmpty());
        uninstall();
        restart();
    }
}

TEST_F(TakenUpAfterAKill, AUsersArchiveWhoseMapAnotherVersionsJobHasTakenMeanwhileGoesBackToTheUser)
{
    const std::string bytes = package().finish();
    const fs::path away = real("/data/away");
    for (const auto& [stage, leave, kept] : STAGES) {
        SCOPED_TRACE(stage);
        importAndKill(bytes);
        leave(job());
        // On storage that the device lost for a while, during which the map is downloaded in another version.
        fs::rename(job(), away);
        restart();
        offer(package(8).finish(), 8);
        manager->resumeDownloadJob(ID);
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJob(ID).jobType == JobType::EXTRACTED; }));

        fs::rename(away, job());
        // Where the archive cannot leave for its way home, the directory stays whole for a later look.
        {
            const auto stuck =
                Testing::ForwardingFileSystem::mount<RefusesRenamesInto>(PALMountPoint::DATA, "/downloads/usercache/");
            manager->onConfigUpdated();
            ASSERT_EQ(copiesUnder(config->downloads + "12_3_7/", bytes), 1);
            EXPECT_THAT(namesIn(INBOX), IsEmpty());
            stuck->unmount();
        }
        manager->onConfigUpdated();
        EXPECT_TRUE(runUntil([&] { return namesIn(INBOX) == std::vector{"town.zip"s} && !fs::exists(job()); }))
            << testing::PrintToString(namesIn(INBOX));
        EXPECT_TRUE(Testing::readFile(real(INBOX + "town.zip"s)) == bytes);
        EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTED);
        manager->eraseJob(ID);
        fs::remove(real(INBOX + "town.zip"s));
        restart();
    }
}

TEST_F(TakenUpAfterAKill, AnImportTakenUpAfterItsMoveDeletesTheUsersFileOnlyWhereItHoldsTheSameBytes)
{
    const std::string bytes = package().finish();
    const std::string sameSize = Testing::withOneByteChanged(bytes);
    const struct {
        const char* what;
        std::string usersFile;
        bool deleted;
    } files[] = {
        {"the archive", bytes, true},
        {"other bytes of the same size", sameSize, false},
        {"another file", "mine", false},
    };
    for (const auto& [what, usersFile, deleted] : files) {
        SCOPED_TRACE(what);
        importAndKill(bytes);
        // Killed once the copy was whole, before the user's file went; meanwhile the user may have put another there.
        STAGES[0].leave(job());
        storeStage(JobType::IMPORTING, THE_ONLY_COPY);
        Testing::writeFile(real(INBOX + "town.zip"s), usersFile);

        applies = true;
        restart();
        expectInstallation();
        if (deleted) {
            EXPECT_THAT(namesIn(INBOX), IsEmpty());
        } else {
            EXPECT_THAT(namesIn(INBOX), ElementsAre("town.zip"));
            EXPECT_TRUE(Testing::readFile(real(INBOX + "town.zip"s)) == usersFile);
        }
        fs::remove(real(INBOX + "town.zip"s));
        uninstall();
        restart();
    }
}

TEST_F(TakenUpAfterAKill, AnExtractionPausedBeforeTheKillIsTakenUpPaused)
{
    const struct {
        const char* job;
        std::function<void(TakenUpAfterAKill&)> start;
    } jobs[] = {
        {"a download",
         [](TakenUpAfterAKill& test) {
             test.offer(test.package().finish());
             test.manager->resumeDownloadJob(ID);
         }},
        {"an import",
         [](TakenUpAfterAKill& test) {
             Testing::writeFile(test.real(INBOX + "town.zip"s), test.package().finish());
             test.manager->grabUserCaches();
         }},
    };
    for (const auto& [what, start] : jobs) {
        SCOPED_TRACE(what);
        onEvent = [this, paused = false](const Event& event) mutable {
            if (event.code == Event::EXTRACTION_PROGRESS && !std::exchange(paused, true))
                manager->pauseCacheExtractingJob(ID);
        };
        start(*this);
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJob(ID).jobType == JobType::EXTRACTION_PAUSED; }));
        onEvent = nullptr;
        kill();

        restart();
        EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTION_PAUSED);
        manager->resumeCacheExtractingJob(ID);
        expectInstallation();
        uninstall();
        restart();
    }
}

TEST_F(TakenUpAfterAKill, ACopyOfTheUsersArchiveKilledWhileItIsExtractedLeavesNoSecondCopy)
{
    const std::string bytes = package().finish();
    Testing::writeFile(real(INBOX + "town.zip"s), bytes);
    Testing::FaultyStorage readOnly(PALMountPoint::REMOVABLE);
    readOnly.failFrom(0);
    applies = false;
    killAtTheFirstEntry();
    manager->grabUserCaches();
    ASSERT_TRUE(runUntil([&] { return manager == nullptr; }));
    onEvent = nullptr;

    restart();
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJob(ID).jobType == JobType::EXTRACTED; }));
    EXPECT_EQ(copiesUnder("/data/", bytes), 0);
    manager->applyJob(ID);
    expectInstallation();
    EXPECT_THAT(namesIn(INBOX), ElementsAre("town.zip"));
}

TEST_F(TakenUpAfterAKill, AKeptArchiveWhoseStageIsLostIsTakenUpAsExtracted)
{
    importAndKill(package().finish());
    fs::remove(job("state.dat"));
    applies = true;
    restart();
    ASSERT_EQ(manager->getActiveJob(ID).jobType, JobType::EXTRACTED);
    manager->applyJob(ID);
    expectInstallation();
    EXPECT_THAT(namesIn(INBOX), IsEmpty());
}

} // namespace
} // namespace CacheDownload
