#pragma once

#include "common/src/math/Vertex.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/network/RetryBackoff.h"
#include "common/src/tasking/TaskHolder.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Clock.h"

#include <optional>
#include <vector>

class Camera;

namespace Orvik {

/// Keeps data that is fetched by area, not by tile, loaded and fresh for what a camera sees. A subclass supplies the
/// request and the decoding. Main thread only.
class ArealManager {
public:
    /// A world rectangle, edges included.
    struct Area {
        [[nodiscard]] bool contains(const Vertex2i& point) const;
        [[nodiscard]] bool contains(const Area& other) const { return contains(other.min) && contains(other.max); }
        [[nodiscard]] Vertex2i centre() const;

        /// Grown by half its size on each side, and cut at the world's edges.
        [[nodiscard]] Area widened() const;

        /// The largest area inside this one whose centre is `point`.
        [[nodiscard]] Area centredOn(const Vertex2i& point) const;

        bool operator==(const Area&) const = default;

        Vertex2i min;
        Vertex2i max;
    };

    /// One independent copy of the data, with at most one request or decoding under way; destroying it cancels them.
    /// After a request or a decoding that failed it asks again only once a wait has passed that grows with each
    /// failure in a row, and has a frame drawn then.
    class Level {
    public:
        virtual ~Level() = default;

        /// Has the data requested again; it stays in place meanwhile.
        void invalidate() { valid_ = false; }

        /// For the subclass to call when its request, and then its decoding, has ended.
        void onRequestCompleted(bool ok);
        void onLoadCompleted(bool ok);

        /// What was last asked for.
        [[nodiscard]] const Area& getArea() const { return area_; }

        /// Whether the last decoding succeeded, and its reply came at most that long ago.
        [[nodiscard]] bool wasLoadedWithin(Pal::Nanoseconds period) const { return loaded_ && age() <= period; }

    protected:
        /// Empty when there is nothing to decode.
        virtual Tasking::Task::SharedPtr createLoadTask() = 0;

        /// The data never expires unless this is positive.
        [[nodiscard]] virtual std::chrono::seconds getExpirationTimeSeconds() const { return {}; }

    private:
        friend class ArealManager;

        [[nodiscard]] Pal::Nanoseconds age() const { return Pal::monotonicNow() - loadTime_; }
        [[nodiscard]] bool isWaitingToRetry() const { return Pal::monotonicNow() < retryAt_; }
        void onFailed();

        Network::NetworkTaskHolder request_;
        Tasking::TaskHolder load_{/*cancelOnDestroy=*/true};
        bool valid_ = false;
        bool loaded_ = false;
        Area area_;
        Pal::Nanoseconds loadTime_{}; ///< On the monotonic clock, as the retry.
        Network::RetryBackoff backoff_;
        Pal::Nanoseconds retryAt_{}; ///< On the monotonic clock, which a step of the wall clock leaves alone.
        std::optional<Redraw::RedrawDelayed> retryRedraw_;
    };

    /// The camera outlives the manager.
    explicit ArealManager(const Camera& camera) : camera_(camera) {}
    ArealManager(const ArealManager&) = delete;
    ArealManager& operator=(const ArealManager&) = delete;
    virtual ~ArealManager() = default;

    /// Once a frame: requests the current level unless it is actual or busy. With `extend` it asks for more than the
    /// view, so that small moves cost nothing.
    void updateView(bool extend);

    /// Invalidates every level.
    virtual void invalidate() = 0;

protected:
    /// For the current level's area.
    virtual vboost::shared_ptr<Network::NetworkTask> createCurrentRequest() = 0;
    [[nodiscard]] virtual Level& getCurrentLevel() const = 0;

    /// Valid, not expired, and covering the view.
    [[nodiscard]] bool isLevelActual(const Level& level) const;

    /// The box round what the camera sees.
    [[nodiscard]] Area getRect() const;
    [[nodiscard]] int getZ() const;
    [[nodiscard]] const Vertex2i& getPosition() const;

private:
    const Camera& camera_;
};

/// One level for all zooms.
class SingleArealManager : public ArealManager {
public:
    SingleArealManager(const Camera& camera, vboost::shared_ptr<Level> level)
        : ArealManager(camera)
        , level_(std::move(level))
    {}

    void invalidate() override { level_->invalidate(); }

protected:
    [[nodiscard]] Level& getCurrentLevel() const override { return *level_; }

private:
    vboost::shared_ptr<Level> level_;
};

/// A level for each zoom; the current one is that of the camera's rounded zoom.
class MultiArealManager : public ArealManager {
public:
    class ZoomLevel : public Level {
    public:
        explicit ZoomLevel(int zoom) : zoom_(zoom) {}

    protected:
        const int zoom_;
    };

    using ArealManager::ArealManager;

    void invalidate() override;

protected:
    [[nodiscard]] Level& getCurrentLevel() const override { return *levels_[static_cast<size_t>(getZ())]; }

    /// By zoom; the subclass makes one for each that the camera has.
    std::vector<vboost::shared_ptr<ZoomLevel>> levels_;
};

} // namespace Orvik
