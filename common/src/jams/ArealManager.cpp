/*
 * Decides once a frame whether the data for the camera's view must be fetched again, and carries a
 * level through request, decoding and retry. `updateView` records the area and submits the
 * request; its end arrives at `onRequestCompleted`, which starts the decoding or, with nothing to
 * decode, goes straight on to `onLoadCompleted`. A failure of either step leads to `onFailed`,
 * which sets the time before which `updateView` leaves the level alone.
 */
#include "common/src/jams/ArealManager.h"

#include "common/src/map/Camera.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>

namespace Orvik {

namespace {

constexpr int AXES = 2;

int clampToWorld(int64_t coordinate)
{
    return std::max(Pal::saturate(coordinate), 0);
}

} // namespace

bool ArealManager::Area::contains(const Vertex2i& point) const
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}

Vertex2i ArealManager::Area::centre() const
{
    return {static_cast<int>((int64_t{min.x} + max.x) / 2), static_cast<int>((int64_t{min.y} + max.y) / 2)};
}

ArealManager::Area ArealManager::Area::widened() const
{
    Area wider;
    for (int axis = 0; axis < AXES; ++axis) {
        // A side from 50 to 250 has a half of 100 and becomes 0 to 350: its lower edge would be
        // -50 and is cut.
        const auto half = Pal::saturate<int64_t>(static_cast<float>(int64_t{max[axis]} - min[axis]) / 2);
        wider.min[axis] = clampToWorld(min[axis] - half);
        wider.max[axis] = clampToWorld(max[axis] + half);
    }
    return wider;
}

ArealManager::Area ArealManager::Area::centredOn(const Vertex2i& point) const
{
    const Vertex2i before = point - min;
    const Vertex2i after = max - point;
    // The nearer edge limits each axis: in 0 to 100 with the point at 30 the reach is 30, which
    // gives 0 to 60. A point outside would make it negative.
    const Vertex2i reach(std::min(before.x, after.x), std::min(before.y, after.y));
    return {.min = point - reach, .max = point + reach};
}

void ArealManager::Level::onRequestCompleted(bool ok)
{
    request_.onFinished();
    if (!ok) {
        // `loaded_` stays as it was, so data decoded earlier can still be shown until it is too
        // old.
        invalidate();
        onFailed();
        return;
    }
    loadTime_ = Pal::monotonicNow();
    if (Tasking::Task::SharedPtr task = createLoadTask())
        load_.submit(std::move(task));
    else
        onLoadCompleted(true);
}

void ArealManager::Level::onLoadCompleted(bool ok)
{
    loaded_ = ok;
    valid_ = ok;
    load_.onFinished();
    if (!ok)
        onFailed();
    else
        backoff_.onSuccess();
}

void ArealManager::Level::onFailed()
{
    const Pal::Nanoseconds wait = backoff_.onFailure();
    retryAt_ = Pal::monotonicNow() + wait;
    retryRedraw_.emplace(wait, Pal::Nanoseconds());
}

void ArealManager::updateView(bool extend)
{
    Level& level = getCurrentLevel();
    if (level.request_.isWorking() || !level.load_.isEmpty() || level.isWaitingToRetry() || isLevelActual(level))
        return;
    level.area_ = extend ? getRect().widened() : getRect().centredOn(getPosition());
    level.request_.submit(createCurrentRequest());
}

bool ArealManager::isLevelActual(const Level& level) const
{
    const std::chrono::seconds expiration = level.getExpirationTimeSeconds();
    const bool isExpired = expiration.count() > 0 && level.age() > expiration;
    return level.valid_ && !isExpired && level.area_.contains(getRect());
}

ArealManager::Area ArealManager::getRect() const
{
    Area view;
    camera_.getBoundingRect(view.min, view.max);
    return view;
}

int ArealManager::getZ() const
{
    return std::clamp(camera_.getRoundedZoom(), 0, Positionable::MAX_ZOOM);
}

const Vertex2i& ArealManager::getPosition() const
{
    return camera_.getPosition();
}

void MultiArealManager::invalidate()
{
    for (const auto& level : levels_)
        level->invalidate();
}

} // namespace Orvik
