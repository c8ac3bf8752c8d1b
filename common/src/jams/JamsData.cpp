#include "common/src/jams/JamsData.h"

#include "common/src/map/Camera.h"
#include "common/src/map/overlay/Context.h"
#include "pal/core/Arithmetic.h"
#include "pal/device/Device.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

constexpr int TILE_SIZE_PIXELS = 128;
constexpr size_t TYPICAL_RUNS_PER_TILE = 16;

/// A screen shows some hundreds of tiles, and a town has some thousands of segments.
constexpr size_t MAX_TILES_PER_REPLY = 50'000;
constexpr size_t MAX_TILE_VISITS_PER_REPLY = 2'000'000;

/// On a high-density screen: 1 at 160 dots per inch and 1.5 at 320.
float hdWidthScale()
{
    return 0.5F + kdDotsPerInchVRL() / 320;
}

Vertex2i saturatingSum(const Vertex2i& a, int64_t dx, int64_t dy)
{
    return {Pal::saturate(a.x + dx), Pal::saturate(a.y + dy)};
}

/// False when some point is too far from the origin.
bool makeRelative(std::vector<Vertex2i>& points, const Vertex2i& origin)
{
    for (Vertex2i& point : points) {
        if (!std::in_range<int>(int64_t{point.x} - origin.x) || !std::in_range<int>(int64_t{point.y} - origin.y))
            return false;
        point -= origin;
    }
    return true;
}

} // namespace

/// Fills the tiles, one track after the other. Each step gives false once the reply has used up its budget.
class JamsData::Builder {
public:
    explicit Builder(JamsData& jams)
        : jams_(jams)
        , origin_(jams.getPosition())
        , drawingZoom_(drawingZoomOf(jams.zoom_))
        , tileShift_(getWorldShift(drawingZoom_))
        , unitsPerPixel_(static_cast<float>((1 << getWorldShift(jams.zoom_)) / TILE_SIZE_PIXELS))
    {}

    bool addTilesForTrack(uint32_t index)
    {
        const Track& track = jams_.tracks_[index];
        const TrackStyles styles{.day = jams_.styles_->getStyle(drawingZoom_, track.level),
                                 .night = jams_.styles_->getStyleNightMode(jams_.zoom_, track.level)};
        jams_.trackStyles_.push_back(styles);
        if (!styles.day || !styles.night) {
            ranks_.emplace_back();
            return true;
        }
        ranks_.push_back({.zorder = styles.day->zorder, .order = -int64_t{track.order}});

        const float width = std::max(styles.day->lineWidth, styles.night->lineWidth);
        const float margin = jams_.widthScale_ * unitsPerPixel_ * width / 2;
        return addLine(index, margin) && (!styles.day->arrows || addArrows(index, *styles.day->arrows));
    }

    /// Lower z-order first, then greater order; among equals all the lines, and the arrows over them.
    void sortTiles()
    {
        const std::vector<uint64_t> groups = groupsOfTracks();
        // The group, whether arrows, and the track, in one number, so that a comparison costs two at most.
        const auto rank = [&groups](const Run& run) {
            return std::pair(groups[run.track] << GROUP_SHIFT | uint64_t{run.isArrows} << TRACK_BITS | run.track,
                             run.first);
        };
        for (auto& [tile, runs] : jams_.tiles_) {
            if (runs.size() > 1)
                std::sort(runs.begin(), runs.end(), [&rank](const Run& a, const Run& b) { return rank(a) < rank(b); });
        }
    }

private:
    /// What orders a track's runs in a tile.
    struct Rank {
        int zorder = 0;
        int64_t order = 0;
    };

    static constexpr int TRACK_BITS = 32;
    static constexpr int GROUP_SHIFT = TRACK_BITS + 1;

    /// For each track, the place of its z-order and order among those of all the tracks, ascending by rank.
    [[nodiscard]] std::vector<uint64_t> groupsOfTracks() const
    {
        const auto key = [](const Rank& rank) { return std::pair(rank.zorder, rank.order); };
        // Tracks share a few levels and orders, so these are collected first and sorted alone.
        vboost::unordered_set<std::pair<int, int64_t>, vboost::hash<std::pair<int, int64_t>>> seen;
        for (const Rank& rank : ranks_)
            seen.insert(key(rank));
        std::vector<std::pair<int, int64_t>> distinct(seen.begin(), seen.end());
        std::sort(distinct.begin(), distinct.end());
        std::vector<uint64_t> groups;
        groups.reserve(ranks_.size());
        for (const Rank& rank : ranks_) {
            groups.push_back(static_cast<uint64_t>(std::lower_bound(distinct.begin(), distinct.end(), key(rank)) -
                                                   distinct.begin()));
        }
        return groups;
    }

    struct RecentTile {
        Vertex2i tile;
        TileData* runs = nullptr;
    };

    /// A track's line mostly stays in one tile, or runs along the border of two or three, for many segments.
    static constexpr size_t RECENT_TILES = 4;

    bool addLine(uint32_t track, float margin)
    {
        const std::vector<Vertex2i>& points = jams_.tracks_[track].points;
        if (points.size() < 2)
            return true;
        // They were made relative to the origin from world points, so adding it back cannot overflow.
        Vertex2i from = origin_ + points[0];
        Vertex2i fromTile = tileOf(from);
        bool isFromClear = isClearOfBorders(from, margin);
        for (uint32_t end = 1; end < points.size(); ++end) {
            const Vertex2i to = origin_ + points[end];
            const Vertex2i toTile = tileOf(to);
            const bool isToClear = isClearOfBorders(to, margin);
            if (fromTile == toTile && isFromClear && isToClear) {
                addSegmentTo(toTile, track, end);
            } else {
                found_.clear();
                if (!findTilesBeside(from, to, margin))
                    return false;
                for (const Vertex2i& found : found_)
                    addSegmentTo(found, track, end);
            }
            if (jams_.tiles_.size() > MAX_TILES_PER_REPLY)
                return false;
            from = to;
            fromTile = toTile;
            isFromClear = isToClear;
        }
        return true;
    }

    void addSegmentTo(const Vertex2i& tile, uint32_t track, uint32_t end)
    {
        TileData& runs = runsOf(tile);
        if (!runs.empty() && runs.back().track == track && runs.back().last == end - 1)
            runs.back().last = end;
        else
            runs.push_back({.track = track, .first = end - 1, .last = end, .isArrows = false});
    }

    bool addArrows(uint32_t track, const JamsStyle::Arrows& style)
    {
        JamsArrows& arrows = jams_.arrows_;
        auto arrow = static_cast<uint32_t>(arrows.size());
        if (!arrows.populateArrowsForTrack(jams_.tracks_[track], style, unitsPerPixel_, jams_.widthScale_))
            return false;
        for (; arrow < arrows.size(); ++arrow) {
            const std::span<const Vertex2i> body = arrows.bodyOf(arrow);
            const auto& head = arrows.headOf(arrow);
            if (const std::optional<Vertex2i> tile = soleTileOf(body, head)) {
                addArrowTo(*tile, track, arrow);
                continue;
            }
            found_.clear();
            if (!findTilesOn(body) || (head && !findTilesOn(*head)))
                return false;
            for (const Vertex2i& tile : found_)
                addArrowTo(tile, track, arrow);
        }
        return true;
    }

    /// Most arrows lie in one tile, which is then the only one that they need; a lone point lies in none.
    [[nodiscard]] std::optional<Vertex2i> soleTileOf(std::span<const Vertex2i> body,
                                                     const std::optional<JamsArrows::Head>& head) const
    {
        if (body.size() < 2)
            return std::nullopt;
        const Vertex2i tile = tileOf(toWorld(body.front()));
        const auto isInTile = [&](const Vertex2i& point) { return tileOf(toWorld(point)) == tile; };
        if (!std::all_of(body.begin() + 1, body.end(), isInTile) ||
            (head && !std::all_of(head->begin(), head->end(), isInTile)))
            return std::nullopt;
        return tile;
    }

    /// An arrow is only drawn in tiles where its line is.
    void addArrowTo(const Vertex2i& tile, uint32_t track, uint32_t arrow)
    {
        TileData* runs = existingRunsOf(tile);
        if (!runs || runs->back().track != track)
            return;
        Run& latest = runs->back();
        if (latest.isArrows && latest.last + 1 >= arrow)
            latest.last = arrow;
        else
            runs->push_back({.track = track, .first = arrow, .last = arrow, .isArrows = true});
    }

    /// The tiles under a segment and under its parallels at `margin` to either side.
    bool findTilesBeside(const Vertex2i& from, const Vertex2i& to, float margin)
    {
        const Vertex2f along = Math::normalized(Math::toFloat(to - from));
        const int64_t dx = Pal::saturate(-along.y * margin);
        const int64_t dy = Pal::saturate(along.x * margin);
        return findTilesOn(from, to) && findTilesOn(saturatingSum(from, dx, dy), saturatingSum(to, dx, dy)) &&
               findTilesOn(saturatingSum(from, -dx, -dy), saturatingSum(to, -dx, -dy));
    }

    bool findTilesOn(std::span<const Vertex2i> relativePolyline)
    {
        if (relativePolyline.empty())
            return true;
        Vertex2i from = toWorld(relativePolyline[0]);
        for (size_t end = 1; end < relativePolyline.size(); ++end) {
            const Vertex2i to = toWorld(relativePolyline[end]);
            if (!findTilesOn(from, to))
                return false;
            from = to;
        }
        return true;
    }

    bool findTilesOn(const Vertex2i& from, const Vertex2i& to)
    {
        const Vertex2i first = tileOf(from);
        const Vertex2i last = tileOf(to);
        if (first == last && !found_.empty() && found_.back() == first)
            return true;
        const auto borders = static_cast<size_t>(std::abs(last.x - first.x) + std::abs(last.y - first.y));
        visits_ += borders + found_.size();
        if (borders > MAX_TILES_PER_REPLY || visits_ > MAX_TILE_VISITS_PER_REPLY)
            return false;

        // Most segments cross one border at most, and need no search.
        if (borders > 1) {
            getTilesOnLine(drawingZoom_, from, to, found_);
            return true;
        }
        for (const Vertex2i& tile : {first, last}) {
            if (std::find(found_.begin(), found_.end(), tile) == found_.end())
                found_.push_back(tile);
        }
        return true;
    }

    [[nodiscard]] Vertex2i tileOf(const Vertex2i& point) const
    {
        return {point.x >> tileShift_, point.y >> tileShift_};
    }

    [[nodiscard]] bool isClearOfBorders(const Vertex2i& point, float margin) const
    {
        const int last = (1 << tileShift_) - 1;
        const Vertex2i inTile(point.x & last, point.y & last);
        return static_cast<float>(std::min({inTile.x, inTile.y, last - inTile.x, last - inTile.y})) > std::abs(margin);
    }

    /// The head of an arrow may reach over the edge of the world.
    [[nodiscard]] Vertex2i toWorld(const Vertex2i& relative) const
    {
        return saturatingSum(origin_, relative.x, relative.y);
    }

    [[nodiscard]] TileData* recentRunsOf(const Vertex2i& tile) const
    {
        for (const RecentTile& recent : recent_) {
            if (recent.tile == tile && recent.runs)
                return recent.runs;
        }
        return nullptr;
    }

    /// Values stay where they are in the map when it grows, so the recent ones are held by address.
    TileData* remember(const Vertex2i& tile, TileData& runs)
    {
        recent_[nextRecent_] = {.tile = tile, .runs = &runs};
        nextRecent_ = (nextRecent_ + 1) % RECENT_TILES;
        return &runs;
    }

    TileData& runsOf(const Vertex2i& tile)
    {
        if (TileData* runs = recentRunsOf(tile))
            return *runs;
        TileData& runs = jams_.tiles_[tile];
        runs.reserve(TYPICAL_RUNS_PER_TILE);
        return *remember(tile, runs);
    }

    /// Null for a tile that holds nothing yet.
    TileData* existingRunsOf(const Vertex2i& tile)
    {
        if (TileData* runs = recentRunsOf(tile))
            return runs;
        const auto entry = jams_.tiles_.find(tile);
        return entry == jams_.tiles_.end() ? nullptr : remember(tile, entry->second);
    }

    JamsData& jams_;
    const Vertex2i origin_;
    const int drawingZoom_;
    const int tileShift_;
    const float unitsPerPixel_;
    /// By track.
    std::vector<Rank> ranks_;
    std::vector<Vertex2i> found_;
    size_t visits_ = 0;
    std::array<RecentTile, RECENT_TILES> recent_{};
    size_t nextRecent_ = 0;
};

JamsData::JamsData(const Vertex2i& centre, int zoom, bool hd, vboost::shared_ptr<const JamsStyleTable> styles)
    : zoom_(zoom)
    , hd_(hd)
    , styles_(std::move(styles))
{
    setPosition(centre);
}

bool JamsData::initFromStream(IO::InputStream* stream)
{
    if (!styles_ || !Jams::initFromStream(stream))
        return false;
    widthScale_ = hd_ ? hdWidthScale() : 1;
    for (Track& track : tracks_) {
        if (!makeRelative(track.points, getPosition()))
            track.points.clear();
    }
    std::erase_if(tracks_, [](const Track& track) { return track.points.empty(); });
    // A large screen draws one zoom lower, and below the first zoom there are no tiles.
    if (drawingZoomOf(zoom_) < 0)
        return true;

    Builder builder(*this);
    for (uint32_t index = 0; index < tracks_.size(); ++index) {
        if (!builder.addTilesForTrack(index))
            return false;
    }
    builder.sortTiles();
    return true;
}

int JamsData::drawingZoomOf(int zoom)
{
    return Camera::isLScreen ? zoom - 1 : zoom;
}

void JamsData::getAllTilesWithTracks(std::vector<Vertex2i>& out) const
{
    out.clear();
    for (const auto& [tile, runs] : tiles_)
        out.push_back(tile);
}

bool JamsData::drawTile(const Vertex2i& tile, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                        Overlay::Context& context, bool night) const
{
    const auto entry = tiles_.find(tile);
    if (entry == tiles_.end())
        return false;

    const int64_t side = int64_t{1} << getWorldShift(drawingZoomOf(zoom_));
    const int64_t shiftX = getPosition().x - tile.x * side;
    const int64_t shiftY = getPosition().y - tile.y * side;
    const Vertex2f pixelsPerUnit = (bottomRight - topLeft) / static_cast<float>(side);
    std::vector<Vertex2f> pixels;
    const auto draw = [&](std::span<const Vertex2i> points, float width, Math::Color color) {
        pixels.clear();
        for (const Vertex2i& point : points) {
            pixels.emplace_back(topLeft.x + static_cast<float>(point.x + shiftX) * pixelsPerUnit.x,
                                topLeft.y + static_cast<float>(point.y + shiftY) * pixelsPerUnit.y);
        }
        context.drawPolyline(pixels, width * widthScale_, color);
    };

    for (const Run& run : entry->second) {
        const JamsStyle& style = *(night ? trackStyles_[run.track].night : trackStyles_[run.track].day);
        if (!run.isArrows) {
            draw(std::span(tracks_[run.track].points).subspan(run.first, run.last - run.first + 1), style.lineWidth,
                 style.lineColor);
            continue;
        }
        for (uint32_t arrow = run.first; style.arrows && arrow <= run.last; ++arrow) {
            draw(arrows_.bodyOf(arrow), style.arrows->thickness, style.arrows->color);
            if (const auto& head = arrows_.headOf(arrow))
                draw(*head, style.arrows->thickness, style.arrows->color);
        }
    }
    return true;
}
