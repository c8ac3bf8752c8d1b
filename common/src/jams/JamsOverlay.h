#pragma once

#include "common/src/jams/JamsData.h"
#include "common/src/map/overlay/SurfaceOverlay.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace Overlay {

/// Shows one set of jams for each zoom. The main thread changes it while the worker draws it.
class JamsOverlay final : public SurfaceOverlay {
public:
    /// `isNight` is asked on the main thread, in every update.
    explicit JamsOverlay(std::function<bool()> isNight) : isNight_(std::move(isNight)), night_(isNight_()) {}

    /// An empty pointer clears the zoom.
    void setJams(vboost::shared_ptr<const JamsData> jams, int zoom);

    void update(int /*ms*/) override { night_ = isNight_(); }
    void onMemoryWarning() override {}
    [[nodiscard]] int64_t getTileLastUpdate(unsigned x, unsigned y, unsigned zoom) const override;
    bool drawTile(unsigned x, unsigned y, unsigned zoom, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                  Context& context) const override;

private:
    struct JamsLevel {
        vboost::shared_ptr<const JamsData> jams;
        /// Counts the changes of `jams`.
        int64_t stamp = 0;
    };

    /// An empty level for a zoom that has none.
    [[nodiscard]] JamsLevel copyOfLevel(unsigned zoom) const;

    std::function<bool()> isNight_;
    std::atomic<bool> night_;
    mutable std::mutex mutex_;
    std::array<JamsLevel, JamsStyleTable::ZOOM_COUNT> levels_;
};

} // namespace Overlay
