#pragma once

#include "offline/Manager.h"
#include "resources/packer/PackageWriter.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/offline/OfflineKit.h"

#include <gmock/gmock.h>

#include <set>

namespace CacheDownload {

using Event = SuperJob::Event;
using Files = std::map<std::string, std::string>;

/// A manager whose list offers one map, and a callback that does what the application does: it asks for the extraction
/// of a finished download, and applies a finished extraction.
class OfflineTest : public Testing::ServiceTest, public Manager::Callback {
public:
    static constexpr JobId ID{12, 3};
    static constexpr const char* LIST = "offline/getmaplist/";
    static constexpr const char* ARCHIVES = "offline/archives/*";

    OfflineTest();

    /// What the tiles of package() take, as its description says.
    static constexpr uint64_t SIZE = 1'300'000;

    static std::string description(int version, const std::string& url = "", std::size_t downloadSize = 0,
                                   uint64_t size = SIZE);

    /// The description and the tiles, as stored, deflated and directory entries.
    [[nodiscard]] PackageWriter package(int version = 7) const;

    /// Publishes a list with this archive, and has the manager fetch it.
    void offer(const std::string& bytes, int version = 7, uint64_t size = SIZE);
    MapListStatus updateList();

    /// Offers the package and downloads it until its first block is on disk, with the rest held back. Returns the bytes
    /// on disk.
    int64_t downloadUntilHeldBack();

    /// Replaces the manager, as a new process would.
    void restart();

    /// Runs until an event with this code has come, counting from the last one waited for.
    [[nodiscard]] bool runUntilEvent(Event::Code code);
    [[nodiscard]] bool saw(Event::Code code) const;

    /// Takes up the job that a new process found, or starts it afresh.
    void resumeWhatWasFound();

    /// Runs until the job is gone, and checks that it left the tiles, the record and nothing else.
    void expectInstallation();

    [[nodiscard]] std::filesystem::path real(const std::string& path) const;
    [[nodiscard]] Files filesUnder(const std::string& dir) const;
    [[nodiscard]] std::vector<std::string> namesIn(const std::string& dir) const;
    [[nodiscard]] std::multiset<std::string> contentsOf(const std::string& dir) const;
    [[nodiscard]] std::vector<std::string> rangesAsked() const;

    void onMapListUpdated(MapListStatus status) override { listStatus = status; }
    void onInstalledMapListUpdated(const JobId&) override { ++installedListUpdates; }
    void onInstalledMapListCleared() override { ++installedListUpdates; }
    void onJobStateUpdated(const Event& event) override;

    Files tiles;
    std::string archive;
    const vboost::shared_ptr<Testing::OfflineConfig> config = vboost::make_shared<Testing::OfflineConfig>();
    std::optional<MapListStatus> listStatus;
    int installedListUpdates = 0;
    std::vector<int> codes; ///< Without immediate repeats.
    std::function<void(const Event&)> onEvent;
    bool applies = true;
    vboost::shared_ptr<Manager> manager;

private:
    std::size_t codesAwaited_ = 0;
};

} // namespace CacheDownload
