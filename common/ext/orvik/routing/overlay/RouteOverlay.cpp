#include "common/ext/orvik/routing/overlay/RouteOverlay.h"

#include "common/ext/orvik/routing/overlay/RouteData.h"
#include "common/src/map/Camera.h"
#include "common/src/settings/Settings.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskHolder.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Clock.h"

#include <algorithm>
#include <mutex>

namespace Overlay {

namespace {

using Orvik::Routing::Route;
using Orvik::Routing::RouteData;
using Util::BoundingRect;

constexpr int LEVEL_COUNT = 24;

bool contains(const BoundingRect& outer, const BoundingRect& inner)
{
    return outer.min.x <= inner.min.x && inner.max.x <= outer.max.x && outer.min.y <= inner.min.y &&
           inner.max.y <= outer.max.y;
}

/// Grown on every side by `times` its own size, and cut to the world.
BoundingRect widened(const BoundingRect& rect, int times)
{
    constexpr auto inWorld = Positionable::clampToWorld;
    const int64_t dx = times * (int64_t{rect.max.x} - rect.min.x);
    const int64_t dy = times * (int64_t{rect.max.y} - rect.min.y);
    return {{inWorld(rect.min.x - dx), inWorld(rect.min.y - dy)}, {inWorld(rect.max.x + dx), inWorld(rect.max.y + dy)}};
}

} // namespace

/// Main thread only, except for getData().
class RouteOverlay::RouteLevel {
public:
    using Data = vboost::shared_ptr<const RouteData>;

    explicit RouteLevel(int zoom) : zoom_(zoom) {}

    void setRoute(const Route::SharedPtr& route)
    {
        if (route == route_)
            return;
        route_ = route;
        loadTask_.cancel();
        loadedArea_.reset();
        tileUpdates_.clear();
        setData(nullptr);
    }

    void updateView(const BoundingRect& view, bool thinRoute)
    {
        if (!route_ || (loadedArea_ && contains(*loadedArea_, widened(view, 0)) && thinRoute == thinRoute_))
            return;
        loadedArea_ = widened(view, 1);
        thinRoute_ = thinRoute;
        auto load = [route = route_, area = *loadedArea_, zoom = zoom_, thinRoute]() -> Data {
            return vboost::make_shared<RouteData>(route, area, zoom, thinRoute);
        };
        loadTask_.cancel();
        loadTask_.submit(Tasking::makeTask(std::move(load), [this](const Data& data) { onLoadTaskCompleted(data); }));
    }

    [[nodiscard]] int64_t getTileLastUpdate(const Vertex2i& tile) const
    {
        const auto found = tileUpdates_.find(tile);
        return found == tileUpdates_.end() ? NOTHING_TO_DRAW : found->second;
    }

    [[nodiscard]] Data getData() const
    {
        const std::lock_guard lock(dataMutex_);
        return data_;
    }

private:
    void setData(Data data)
    {
        const std::lock_guard lock(dataMutex_);
        data_.swap(data);
    }

    void onLoadTaskCompleted(const Data& data)
    {
        loadTask_.onFinished();
        setData(data);
        forgetStampsIn(*loadedArea_);
        // A time, so that no later tiling repeats a stamp that a picture was drawn with, not even one of another
        // overlay in this one's place; and newer than the last, should the clock not have moved since.
        stamp_ = std::max(Pal::now().count(), stamp_ + 1);
        for (const Vertex2i& tile : data->getAllTilesWithRoute())
            tileUpdates_[tile] = stamp_;
        Redraw::RedrawManager::notifyRedraw();
    }

    /// A tile that has a stamp but nothing to draw would be asked for without end. Those farther out keep theirs, and
    /// with it their picture.
    void forgetStampsIn(const BoundingRect& area)
    {
        BoundingRect tiles;
        Positionable::getIndex(tiles.min.x, tiles.min.y, zoom_, area.min);
        Positionable::getIndex(tiles.max.x, tiles.max.y, zoom_, area.max);
        std::erase_if(tileUpdates_, [&](const auto& entry) { return contains(tiles, {entry.first, entry.first}); });
    }

    int zoom_;
    Route::SharedPtr route_;

    // What was last asked of the worker.
    std::optional<BoundingRect> loadedArea_;
    bool thinRoute_ = false;
    Tasking::TaskHolder loadTask_{true};

    mutable std::mutex dataMutex_;
    Data data_;
    int64_t stamp_ = 0; ///< Of the last tiling, in nanoseconds of the platform's clock.
    std::unordered_map<Vertex2i, int64_t, TileIndexHash> tileUpdates_;
};

RouteOverlay::RouteOverlay(const Camera& camera, const Settings& settings, std::function<bool()> isNight)
    : camera_(camera)
    , settings_(settings)
    , isNight_(std::move(isNight))
{
    for (int zoom = 0; zoom < LEVEL_COUNT; ++zoom)
        levels_.push_back(std::make_unique<RouteLevel>(zoom));
}

RouteOverlay::~RouteOverlay() = default;

void RouteOverlay::setRoute(const Route::SharedPtr& route)
{
    for (const auto& level : levels_)
        level->setRoute(route);
    Redraw::RedrawManager::notifyRedraw();
}

void RouteOverlay::update(int /*ms*/)
{
    night_ = isNight_();
    BoundingRect view;
    camera_.getBoundingRect(view.min, view.max);
    levels_[static_cast<size_t>(camera_.getRoundedZoom())]->updateView(view, settings_.thinRoute.get());
}

int64_t RouteOverlay::getTileLastUpdate(unsigned x, unsigned y, unsigned zoom) const
{
    return levels_[zoom]->getTileLastUpdate(tileAt(x, y));
}

bool RouteOverlay::drawTile(unsigned x, unsigned y, unsigned zoom, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                            Context& context) const
{
    const RouteLevel::Data data = levels_[zoom]->getData();
    return data && data->drawTile(tileAt(x, y), topLeft, bottomRight, context, night_);
}

} // namespace Overlay
