/*
 * Downloads a package from a test service that is told to cut, refuse or falsify its answers. Most
 * tests go through the manager and judge by the number of requests, the byte ranges asked for and
 * the events reported. Two drive a PausableDownloadJob directly, to control its storage or its
 * worker. Retries wait for time to pass, so a test lets a request end first and then advances the
 * clock.
 */
#include "common/src/network/NetworkManager.h"
#include "tests/offline/OfflineTest.h"
#include "tests/support/FaultyStorage.h"

#include <filesystem>

namespace CacheDownload {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Testing::Fault;

class DownloadTest : public OfflineTest {
public:
    DownloadTest() { offer(package().finish()); }

    // A request is counted before its body has been received in full, so tests that need its bytes
    // wait here until the network is idle.
    void runUntilRequestEnds()
    {
        using Network::NetworkManager;
        ASSERT_TRUE(runUntil(
            [] { return NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE; }));
    }

    /// Starts a download whose connection is cut, and leaves it waiting for its retry.
    void downloadUntilCut(int bytes)
    {
        // Earlier requests stay counted, so the wait below is for one more than there were.
        const int before = service.requestCount(ARCHIVES);
        // The fault applies to a single request; the retry is answered normally.
        service.script(ARCHIVES, Fault::cutBody(bytes), 1);
        manager->resumeDownloadJob(ID);
        ASSERT_TRUE(runUntilRequests(ARCHIVES, before + 1));
        runUntilRequestEnds();
    }
};

TEST_F(DownloadTest, ACutConnectionAndAPauseEachContinueFromTheLastByte)
{
    downloadUntilCut(300'000);
    manager->pauseDownloadJob(ID);
    // A paused job must not retry, however long it waits.
    advance(1min);
    EXPECT_EQ(service.requestCount(ARCHIVES), 1);

    downloadUntilCut(1000);
    advance(2s);
    expectInstallation();
    // The second connection starts at 300000 and is cut after 1000 bytes, so the third asks from
    // 301000.
    EXPECT_THAT(rangesAsked(), ElementsAre("(absent)", "bytes=300000-", "bytes=301000-"));
}

TEST_F(DownloadTest, AServerThatIgnoresTheRangeStartsTheFileAgain)
{
    downloadUntilCut(400'000);
    // The answer to the range is the whole file from its first byte. Appended to the 400000 bytes
    // on disk it would spoil the archive, so the job starts over and reports that.
    service.script(ARCHIVES, Fault::ignoreRange());
    advance(2s);
    expectInstallation();
    EXPECT_TRUE(saw(Event::DOWNLOAD_RESTARTED));
}

TEST_F(DownloadTest, ASmallBodyThatReplacesARangeStillFinishes)
{
    tiles = {{"1/a", "tile"}};
    offer(package().finish());
    // Something has to be on disk already, or no range would be asked for.
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), "stale");
    service.script(ARCHIVES, Fault::ignoreRange());
    manager->resumeDownloadJob(ID);
    expectInstallation();
}

TEST_F(DownloadTest, SixServerErrorsPauseTheJobUntilItIsResumed)
{
    service.script(ARCHIVES, Fault::status(503), 6);
    manager->resumeDownloadJob(ID);
    for (int attempts = 1; attempts <= 6; ++attempts) {
        ASSERT_TRUE(runUntilRequests(ARCHIVES, attempts));
        runUntilRequestEnds();
        advance(2s);
    }
    // The retries in between are not reported: six attempts give just these three events. The job
    // remains as a paused one and can be resumed.
    EXPECT_THAT(codes, ElementsAre(Event::DOWNLOAD_RUNNING, Event::DOWNLOAD_PAUSED, Event::DOWNLOAD_FAILED));
    EXPECT_EQ(manager->getActiveJob(ID).jobType, JobType::DOWNLOAD_PAUSED);

    manager->resumeDownloadJob(ID);
    expectInstallation();
}

TEST_F(DownloadTest, APauseStraightAfterTheResumeSendsNothing)
{
    manager->resumeDownloadJob(ID);
    manager->pauseAll();
    // An application shares the worker of the download, so the file has been measured when it reports.
    Testing::writeFile(real("/removable/inbox/other.zip"),
                       PackageWriter().add("mapinfo.xml", "<map id='1'><datasource id='1'/></map>").finish());
    manager->grabUserCaches();
    ASSERT_TRUE(runUntilEvent(Event::APPLIED));
    runUntilRequestEnds();
    EXPECT_EQ(service.requestCount(ARCHIVES), 0);
}

TEST_F(DownloadTest, AnUnknownSizeIsDownloadedAndACompleteFileOfAKnownSizeIsNot)
{
    // No size is passed to the description here, so the job cannot tell from the file's length
    // that it is complete and has to ask.
    service.answer(LIST, "<maplist>" + description(7, serveArchive(service, archive)) + "</maplist>");
    updateList();
    manager->resumeDownloadJob(ID);
    expectInstallation();

    // Asked for the bytes after its end, the server answers that there are none.
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), archive);
    manager->resumeDownloadJob(ID);
    expectInstallation();
    EXPECT_THAT(rangesAsked(), ElementsAre("(absent)", "bytes=" + std::to_string(archive.size()) + "-"));

    offer(archive);
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), archive);
    manager->resumeDownloadJob(ID);
    expectInstallation();
    // With the size announced, the complete file is enough, and the count stays at the two
    // requests made before.
    EXPECT_EQ(service.requestCount(ARCHIVES), 2);
}

TEST_F(DownloadTest, AFileThatChangesBehindTheJobFailsIt)
{
    downloadUntilCut(1000);
    // The job has written 1000 bytes and now finds eight. It must not continue in a file that is
    // no longer its own.
    Testing::writeFile(real("/data/downloads/12_3_7/12_3.zip"), "intruder");
    advance(2s);
    ASSERT_TRUE(runUntilEvent(Event::FAILED));
    EXPECT_THAT(codes, ElementsAre(Event::DOWNLOAD_RUNNING, Event::DOWNLOAD_PAUSED, Event::JOB_ERASED, Event::FAILED));
}

TEST_F(DownloadTest, AFailedWriteReportsWhatTheFileThenHolds)
{
    using Download = PausableDownloadJob::Event;
    const std::string body = Testing::noise(900'000);
    const std::string url = serveArchive(service, body);
    bool cutShort = false;
    // Each round makes a later change to the storage fail, until a round ends without reaching its
    // fault. By then every point of failure has had its turn.
    for (int changes = 0; !HasFailure(); ++changes) {
        SCOPED_TRACE(changes);
        std::filesystem::remove(real("/data/big"));
        std::vector<std::pair<Download, int64_t>> events;
        const Worker worker = Tasking::TaskManager::create();
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failOnce(changes);
        const auto job = vboost::make_shared<PausableDownloadJob>(
            url, "/data/big", body.size(), worker,
            [&](Download event, int64_t written) { events.emplace_back(event, written); });
        job->resume();
        ASSERT_TRUE(runUntil([&] {
            return !events.empty() &&
                   (events.back().first == Download::FINISHED || events.back().first == Download::WRITE_FAILED);
        }));
        if (!storage.hasFailed())
            break;
        // The fault did not stop this download, so there is no report to compare.
        if (events.back().first != Download::WRITE_FAILED)
            continue;
        runUntilRequestEnds();

        // A file that could not be opened is reported as empty, and has gained nothing.
        const int64_t onDisk = std::ssize(Testing::readFile(real("/data/big")));
        const int64_t reported = events.back().second;
        int64_t lastWritten = 0;
        for (const auto& [event, written] : events) {
            if (event == Download::BYTES_WRITTEN)
                lastWritten = written;
        }
        if (reported == 0) {
            EXPECT_EQ(lastWritten, onDisk);
            continue;
        }
        EXPECT_EQ(reported, onDisk);
        // Also keeps the subtraction below from wrapping around.
        ASSERT_GE(events.size(), 2u);
        const auto before = std::span(events).first(events.size() - 2);
        // A size not reported before means that the failing write left part of its bytes behind.
        // If 500 was the last report and the file now holds 700, BYTES_WRITTEN with 700 must come
        // directly before the failure.
        if (std::ranges::none_of(before, [&](const auto& event) { return event.second == onDisk; })) {
            cutShort = true;
            EXPECT_EQ(events[events.size() - 2], std::pair(Download::BYTES_WRITTEN, onDisk));
        }
    }
    // Without a round of that kind the check inside the loop would have proved nothing.
    EXPECT_TRUE(cutShort) << "no write was cut short";
}

TEST_F(DownloadTest, AServerThatSendsMoreThanTheArchiveCanHoldFailsTheJob)
{
    const std::string zip = "/data/downloads/12_3_7/12_3.zip";
    constexpr int64_t ARCHIVE_LIMIT = UINT32_MAX;
    const struct {
        const char* name;
        uint64_t announced;
        int64_t onDisk; ///< Unless a small size is announced: a partial archive just short of the 4 GiB a zip spans.
        int64_t limit;
    } cases[] = {
        {"announced", archive.size(), 0, std::ssize(archive)},
        {"not announced", 0, ARCHIVE_LIMIT - 1000, ARCHIVE_LIMIT},
        {"announced beyond what a zip spans", uint64_t{1} << 40U, ARCHIVE_LIMIT - 1000, ARCHIVE_LIMIT},
    };
    // The limit is the announced size, or what a zip can span if the size is unknown or larger
    // than that. An announced 2^40 bytes must not raise it.
    for (const auto& [name, announced, onDisk, limit] : cases) {
        SCOPED_TRACE(name);
        const std::string tooLong = archive + Testing::noise(3'000'000);
        service.answer(LIST, "<maplist>" + description(7, serveArchive(service, tooLong), announced) + "</maplist>");
        ASSERT_EQ(updateList(), MapListStatus::UPDATED);
        if (onDisk != 0) {
            Testing::writeFile(real(zip), "");
            // Gives the file its length without writing 4 GiB. There is room for 1000 more bytes,
            // and the reply brings a million.
            std::filesystem::resize_file(real(zip), onDisk);
            service.script(ARCHIVES, Fault::reply(206, Testing::noise(1'000'000)), 1);
        }
        int64_t mostWritten = 0;
        onEvent = [&](const Event& event) { mostWritten = std::max(mostWritten, event.progress); };

        manager->resumeDownloadJob(ID);
        ASSERT_TRUE(runUntilEvent(Event::FAILED));
        EXPECT_FALSE(saw(Event::DOWNLOAD_FINISHED));
        EXPECT_LE(mostWritten, limit);
        // The failed job has to be gone before the next case offers the same package.
        ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); }));
    }
}

TEST_F(DownloadTest, ADiskThatFallsBehindSuspendsTheTransfer)
{
    const std::string big = Testing::noise(20'000'000);
    const Worker worker = Tasking::TaskManager::create();
    bool finished = false;
    const auto job = vboost::make_shared<PausableDownloadJob>(
        serveArchive(service, big), "/data/big", big.size(), worker,
        [&](PausableDownloadJob::Event event, int64_t) { finished = event == PausableDownloadJob::Event::FINISHED; });
    std::mutex disk;
    std::unique_lock busy(disk);
    // The task waits for the mutex that the test holds, so the worker is blocked and nothing the
    // download hands to it reaches the disk.
    worker->schedule(Tasking::makeTask([&] { const std::lock_guard wait(disk); }, [] {}), Tasking::PRIORITY_NORMAL);

    job->resume();
    EXPECT_TRUE(runUntilRequests(ARCHIVES, 1));
    // The request ends although the disk has not moved: the job breaks off the transfer instead of
    // piling up all 20 million bytes in memory.
    runUntilRequestEnds();
    busy.unlock();
    ASSERT_TRUE(runUntil([&] { return finished; }));
    // The second request starts between 16 and 18 million bytes, which is how much had been
    // received before the transfer was suspended.
    EXPECT_THAT(rangesAsked(), ElementsAre("(absent)", testing::MatchesRegex("bytes=1[67].{6}-")));
    EXPECT_TRUE(Testing::readFile(real("/data/big")) == big);
}

} // namespace
} // namespace CacheDownload
