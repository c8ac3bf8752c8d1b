#pragma once

#include "common/src/jams/ArealManager.h"
#include "common/src/jams/JamsData.h"
#include "common/src/view/Redraw.h"

class JamsStyles;
class Settings;

namespace Overlay {
class JamsOverlay;
}

namespace Maps {

/// The jams of one zoom: decodes its replies, shows them, and remembers the last few. Main thread only.
class JamsLevel final : public Orvik::MultiArealManager::ZoomLevel {
public:
    using JamsPtr = vboost::shared_ptr<const JamsData>;

    /// All three outlive the level.
    JamsLevel(int zoom, const Settings& settings, const JamsStyles& styles, Overlay::JamsOverlay& overlay);

    /// Asks for the level's area. Meanwhile it shows the newest remembered jams that are centred in `view`.
    vboost::shared_ptr<Network::NetworkTask> createRequest(const Orvik::ArealManager::Area& view);

    /// Empty while there are none.
    [[nodiscard]] const JamsPtr& getJams() const { return jams_; }

    /// The jams shown, if they were loaded within that one of their periods; otherwise empty.
    [[nodiscard]] JamsPtr getJamsWithin(std::chrono::seconds Jams::Periods::*period) const;

private:
    struct Remembered {
        Pal::Nanoseconds shownUntil; ///< On the monotonic clock.
        JamsPtr jams;
    };

    Tasking::Task::SharedPtr createLoadTask() override;
    [[nodiscard]] std::chrono::seconds getExpirationTimeSeconds() const override;

    void onJamsReady(std::optional<IO::Bytes> body);
    void onJamsDecoded(const vboost::shared_ptr<JamsData>& jams);
    void show(JamsPtr jams);
    [[nodiscard]] JamsPtr getFromCache(const Orvik::ArealManager::Area& view) const;
    void pushToCache(const JamsPtr& jams);
    void scheduleRedraws(const Jams::Periods& periods);

    const Settings& settings_;
    const JamsStyles& styles_;
    Overlay::JamsOverlay& overlay_;

    /// Between the end of a request and the start of its decoding.
    IO::Bytes reply_;
    JamsPtr jams_;
    /// Oldest first.
    std::vector<Remembered> cache_;
    /// A map at rest draws no frames, so the end of each period must ask for one.
    std::array<std::optional<Redraw::RedrawDelayed>, 3> redraws_;
};

} // namespace Maps
