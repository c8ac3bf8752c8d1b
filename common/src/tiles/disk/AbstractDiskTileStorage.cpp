/*
 * Keeps a list of open tile files and spreads each call's requests over them. `Placed` first sorts
 * the requests by file and drops repeats; `eachFile` then hands every file its group, and
 * `findOrOpen` fetches the file and moves it to the front of the list. Reads and writes differ in
 * how a missing file is opened and in what is done with the group. The list is cut back to its
 * limit after the last group, so the pointers that `findOrOpen` returns stay good during a call.
 */
#include "common/src/tiles/disk/AbstractDiskTileStorage.h"

#include "common/src/tiles/disk/DiskTileStorageFile.h"
#include "common/src/tiles/disk/FileNameGenerator.h"
#include "common/src/util/Logger.h"

#include <algorithm>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace Orvik::Manager::Disk::Core {

namespace {

/// The requests of one call, in the order of their files and of their places in each file, so that each file is
/// looked up once a call and a tile named twice is seen at once.
template <class Payload>
class Placed {
public:
    struct Entry {
        TilePlace place;
        // Counts the placed requests, from 0, and decides between two for the same tile.
        size_t position;
        Payload payload;
    };

    template <class Requests, class PayloadOf>
    Placed(const Requests& requests, PayloadOf payloadOf)
    {
        entries_.reserve(requests.size());
        for (const auto& request : requests) {
            // A request without a place is left out here; a read leaves it as not found, a write
            // passes over it.
            if (const auto place = FileNameGenerator::placeOf(request->id))
                entries_.push_back({*place, entries_.size(), payloadOf(*request)});
        }
        // Of a tile named twice, the first stays first.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.place.file, a.place.hash, a.position) < std::tie(b.place.file, b.place.hash, b.position);
        });
        // `std::unique` compares neighbours, so it depends on the sort above. With file A hash 7,
        // file B hash 3 and A 7 again, the sorted positions are 0, 2 and 1, and the entry with
        // position 2 goes.
        const auto repeated = std::unique(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.place.file == b.place.file && a.place.hash == b.place.hash;
        });
        entries_.erase(repeated, entries_.end());
    }

    /// Calls `forFile(key, entries)` for each file, with the entries that fall into it, in the order of the files'
    /// names: which files stay open after a call, and so when their pending tiles are written, follows from it.
    template <class ForFile>
    void eachFile(const FileNameGenerator& generator, ForFile&& forFile) const
    {
        // Mostly, all fall into one file.
        if (!entries_.empty() && entries_.front().place.file == entries_.back().place.file) {
            // The entries are sorted by file, so when the first and the last agree, all do.
            forFile(entries_.front().place.file, std::span(entries_));
            return;
        }
        struct Group {
            std::span<const Entry> entries;
            std::optional<std::string> name;
        };
        std::vector<Group> groups;
        for (auto first = entries_.begin(); first != entries_.end();) {
            const auto end = std::find_if(first, entries_.end(),
                                          [&](const Entry& entry) { return entry.place.file != first->place.file; });
            groups.push_back({.entries = std::span(first, end), .name = std::nullopt});
            first = end;
        }
        // Names are made only where there is an order to settle; a file without a name sorts
        // before those that have one.
        if (groups.size() > 1) {
            for (Group& group : groups)
                group.name = generator.nameOf(group.entries.front().place.file);
            std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.name < b.name; });
        }
        for (const Group& group : groups)
            forFile(group.entries.front().place.file, group.entries);
    }

private:
    std::vector<Entry> entries_;
};

class DiskTileStorage final : public AbstractDiskTileStorage {
public:
    explicit DiskTileStorage(const DiskTileStorageConfig& config) : config_(config), generator_(config.rootPath) {}

    void readTiles(const InternalTileRequests& requests) override
    {
        // Set before anything is tried, so a tile without a place, a repeat, or a file that does
        // not open ends as not found without further steps.
        for (const auto& request : requests)
            request->status = TileStatus::NOT_FOUND;
        const Placed<InternalTileRequest*> placed(requests, [](InternalTileRequest& request) { return &request; });
        placed.eachFile(generator_, [&](const TileFileKey& key, auto group) {
            if (DiskTileStorageFile* file = findOrOpen(key, DiskTileStorageFile::openExistingFile)) {
                for (const auto& entry : group)
                    file->read(entry.place.hash, *entry.payload);
            }
        });
        removeOutdatedFiles();
    }

    void writeTiles(const DiskTileWriteRequests& requests) override
    {
        if (config_.readOnly)
            return;
        const Placed<TileBlob> placed(requests,
                                      [](const CombinedDiskTileWriteRequest& request) { return request.result; });
        placed.eachFile(generator_, [&](const TileFileKey& key, auto group) {
            // Or a file would be created that holds nothing.
            if (std::none_of(group.begin(), group.end(), [](const auto& tile) { return isStorable(tile.payload); }))
                return;
            TileMap tiles;
            // Once one tile of the group is storable, the whole group is passed on, with those
            // that are not.
            for (const auto& entry : group)
                tiles.emplace(entry.place.hash, entry.payload);
            if (DiskTileStorageFile* file = findOrOpen(key, DiskTileStorageFile::openExistingFileOrCreate))
                file->writeAll(tiles);
            else
                Logger::log(Logger::LEVEL_WARNING, "Warning! Fail to create DiskTileStorageFile.");
        });
        removeOutdatedFiles();
    }

    void flush() override
    {
        for (const OpenFile& open : openFiles_)
            open.file->flush();
    }

private:
    struct OpenFile {
        TileFileKey key;
        std::unique_ptr<DiskTileStorageFile> file;
    };

    using Opener = decltype(&DiskTileStorageFile::openExistingFile);

    // `open` matters for a file that is not in the list yet; one already open is reused whichever
    // opener is given. `splice` relinks the node, so no file is closed or moved. A failed open
    // leaves the list as it was, and the next call tries again.
    DiskTileStorageFile* findOrOpen(const TileFileKey& key, Opener open)
    {
        const auto found = std::find_if(openFiles_.begin(), openFiles_.end(),
                                        [&](const OpenFile& candidate) { return candidate.key == key; });
        if (found != openFiles_.end()) {
            openFiles_.splice(openFiles_.begin(), openFiles_, found);
            return openFiles_.front().file.get();
        }
        const auto path = generator_.nameOf(key);
        auto file = path ? open(*path, config_) : nullptr;
        if (!file)
            return nullptr;
        openFiles_.push_front({.key = key, .file = std::move(file)});
        return openFiles_.front().file.get();
    }

    void removeOutdatedFiles()
    {
        // Closes from the least recently used end. With a limit of 4 and a call that touched 6
        // files, all 6 are open until here, and the first 2 of them go.
        while (openFiles_.size() > config_.maxOpenFiles)
            openFiles_.pop_back();
    }

    DiskTileStorageConfig config_;
    FileNameGenerator generator_;
    /// The most recently used first.
    std::list<OpenFile> openFiles_;
};

} // namespace

std::unique_ptr<AbstractDiskTileStorage> DiskTileStorageFactory::createStorage(const DiskTileStorageConfig& config)
{
    return std::make_unique<DiskTileStorage>(config);
}

} // namespace Orvik::Manager::Disk::Core
