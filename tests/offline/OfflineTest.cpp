/*
 * Drives a Manager through listing, downloading, extracting and applying one map against a
 * scripted service, then reads the outcome from disk. offer() publishes the archive and waits for
 * the list. Once a download is started, onJobStateUpdated() records each change of code and asks
 * for the next stage, so a test only has to wait. The recorded codes are shared: the callback
 * appends, and runUntilEvent() reads on from where it last stopped.
 */
#include "tests/offline/OfflineTest.h"

#include "pal/core/Text.h"

namespace CacheDownload {

namespace fs = std::filesystem;

// The contents take 700,000 + 600,000 + 0 bytes, which must stay equal to SIZE, the size that the
// description reports.
OfflineTest::OfflineTest()
    : tiles{{"1/13/10/3b3", Testing::noise(700'000)}, {"1/5/a..b", std::string(600'000, 'x')}, {"4/empty", ""}}
{
    stopClock();
    resume();
    config->host = service.url("offline");
    Testing::offerNoMaps(service);
    restart();
}

std::string OfflineTest::description(int version, const std::string& url, std::size_t downloadSize, uint64_t size)
{
    return Text::format("<map id='12'><version>%d</version><datasource id='3'><url>%s</url>"
                        "<downloadsize>%zu</downloadsize><size>%llu</size></datasource></map>",
                        version, url.c_str(), downloadSize, static_cast<unsigned long long>(size));
}

PackageWriter OfflineTest::package(int version) const
{
    PackageWriter writer;
    writer.add("1/", "", PackageWriter::Method::STORED).add("mapinfo.xml", description(version));
    for (const auto& [name, content] : tiles) {
        // The map is sorted, so "1/13/10/3b3" comes first. Its leading slash exists only in the
        // archive: expectInstallation() compares with the plain name.
        const bool first = name == tiles.begin()->first;
        writer.add(first ? '/' + name : name, content,
                   first ? PackageWriter::Method::STORED : PackageWriter::Method::DEFLATED);
    }
    return writer;
}

void OfflineTest::offer(const std::string& bytes, int version, uint64_t size)
{
    archive = bytes;
    service.answer(LIST,
                   "<maplist>" + description(version, serveArchive(service, bytes), bytes.size(), size) + "</maplist>");
    ASSERT_EQ(updateList(), MapListStatus::UPDATED);
}

MapListStatus OfflineTest::updateList()
{
    // Without the reset, the status of an earlier update would end the wait at once. If none
    // comes, value() throws and ends the test.
    listStatus.reset();
    manager->updateMapList();
    EXPECT_TRUE(runUntil([&] { return listStatus.has_value(); }));
    return listStatus.value();
}

int64_t OfflineTest::downloadUntilHeldBack()
{
    offer(package().finish());
    service.script(ARCHIVES, Testing::Fault::stallAfter(330'000), 1);
    manager->resumeDownloadJob(ID);
    EXPECT_TRUE(runUntilEvent(Event::DOWNLOAD_PROGRESS));
    const std::filesystem::path file = real(config->downloads + "12_3_7/12_3.zip");
    const auto onDisk = static_cast<int64_t>(std::filesystem::file_size(file));
    EXPECT_GT(onDisk, 0);
    return onDisk;
}

void OfflineTest::restart()
{
    // Lets go of the old manager before a new one takes over the same config. Codes are cleared
    // afterwards, which also drops those recorded on the way, and the index must return to 0 with
    // them.
    manager.reset();
    codes.clear();
    codesAwaited_ = 0;
    manager = vboost::make_shared<Manager>(config);
    manager->setCallback(this);
}

bool OfflineTest::runUntilEvent(Event::Code code)
{
    // Codes passed over are used up. With codes {A, B, C}, waiting for B leaves the index at 2, so
    // a later wait for A needs a new A. As immediate repeats are not recorded, a second wait for
    // the same code needs another code in between.
    return runUntil([&] {
        while (codesAwaited_ < codes.size()) {
            if (codes[codesAwaited_++] == code)
                return true;
        }
        return false;
    });
}

bool OfflineTest::saw(Event::Code code) const
{
    return std::count(codes.begin(), codes.end(), code) > 0;
}

void OfflineTest::resumeWhatWasFound()
{
    const JobType found = manager->getActiveJob(ID).jobType;
    if (found == JobType::EXTRACTED)
        manager->applyJob(ID);
    else if (found == JobType::EXTRACTING || found == JobType::EXTRACTION_PAUSED)
        manager->resumeCacheExtractingJob(ID);
    else
        manager->resumeDownloadJob(ID);
}

void OfflineTest::expectInstallation()
{
    ASSERT_TRUE(runUntil([&] { return manager->getActiveJobs().empty(); })) << testing::PrintToString(codes);
    ASSERT_TRUE(saw(Event::APPLIED)) << testing::PrintToString(codes);
    EXPECT_TRUE(filesUnder(config->cache) == tiles);
    ASSERT_EQ(manager->getInstalledMapList().maps.size(), 1u);
    EXPECT_EQ(manager->getInstalledMapList().maps[0].datasources.at(0).files.size(), tiles.size());
    // Polled, since the folder may be tidied only after the job has gone. The two erased names may
    // be present or not.
    EXPECT_TRUE(runUntil([&] {
        auto names = namesIn(config->downloads);
        std::erase(names, "usercache");
        std::erase(names, "state.dat");
        return names == std::vector<std::string>{"12_3.version"};
    })) << testing::PrintToString(namesIn(config->downloads));
}

fs::path OfflineTest::real(const std::string& path) const
{
    // Swaps the first path component for a test folder: "/data/a/b" has its second slash at 5, so
    // "a/b" is kept under "data". The path must have that second slash.
    const std::size_t rest = path.find('/', 1);
    return folder() / (path.starts_with("/data") ? "data" : "card/vorlatmaps/data") / path.substr(rest + 1);
}

Files OfflineTest::filesUnder(const std::string& dir) const
{
    Files files;
    // A missing folder gives an empty result instead of an exception. Directories are left out, so
    // the entry "1/" doesn't disturb a comparison with tiles.
    std::error_code missing;
    for (const auto& entry : fs::recursive_directory_iterator(real(dir), missing)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(real(dir))] = Testing::readFile(entry);
    }
    return files;
}

std::vector<std::string> OfflineTest::namesIn(const std::string& dir) const
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(real(dir), missing))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::multiset<std::string> OfflineTest::contentsOf(const std::string& dir) const
{
    std::multiset<std::string> contents;
    // The name is appended directly, so dir must end with a slash.
    for (const std::string& name : namesIn(dir))
        contents.insert(Testing::readFile(real(dir + name)));
    return contents;
}

std::vector<std::string> OfflineTest::rangesAsked() const
{
    std::vector<std::string> ranges;
    for (const auto& request : service.requests(ARCHIVES))
        ranges.push_back(request.header("range"));
    return ranges;
}

void OfflineTest::onJobStateUpdated(const Event& event)
{
    if (codes.empty() || codes.back() != event.code)
        codes.push_back(event.code);
    // Runs before the next stage is requested, and for repeats too, so a handler can still clear
    // applies to stop at EXTRACTION_FINISHED.
    if (onEvent)
        onEvent(event);
    if (manager && event.code == Event::DOWNLOAD_FINISHED)
        manager->resumeCacheExtractingJob(event.id);
    else if (manager && event.code == Event::EXTRACTION_FINISHED && applies)
        manager->applyJob(event.id);
}

} // namespace CacheDownload
