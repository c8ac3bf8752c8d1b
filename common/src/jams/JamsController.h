#pragma once

#include "common/src/jams/ArealManager.h"
#include "common/src/jams/Jams.h"
#include "common/src/jams/JamsStyles.h"
#include "pal/core/ListenerList.h"

#include <functional>

class Settings;

namespace Overlay {
class JamsOverlay;
class SurfaceOverlayController;
} // namespace Overlay

namespace Maps {

class JamsLevel;

/// Keeps the map's traffic layer current, and tells its listeners the traffic score of the nearest town.
/// Main thread only.
class JamsController final : public Orvik::MultiArealManager {
public:
    static constexpr int NO_INFORMER_VALUE = -1;

    class InformerChangedListener {
    public:
        virtual ~InformerChangedListener() = default;

        /// Called whenever one of the three changes. The colour is `UNKNOWN` while there are no fresh jams near the
        /// view, and `NONE` when there is no score to show.
        virtual void onInformerChanged(bool shown, Jams::InformerColor color, int value) = 0;
    };

    /// The camera and the settings outlive the controller. `isNight` tells which styles to draw with.
    JamsController(const Camera& camera, Settings& settings,
                   vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays, std::function<bool()> isNight);
    ~JamsController() override;

    /// Once a frame, while jams are wanted: nothing is requested otherwise.
    void update();

    /// The jams of a zoom while they are fresh enough to show; otherwise empty.
    [[nodiscard]] vboost::shared_ptr<const Jams> getJams(int zoom) const;

    /// The score for the view as it is now; see `InformerChangedListener`.
    [[nodiscard]] int getInformerValue() const;
    [[nodiscard]] Jams::InformerColor getInformerColor() const;

    [[nodiscard]] Pal::SnapshotWeakListenerList<InformerChangedListener>& getInformerListeners()
    {
        return informerListeners_;
    }

private:
    struct InformerState {
        bool shown = false;
        Jams::InformerColor color = Jams::InformerColor::UNKNOWN;
        int value = NO_INFORMER_VALUE;

        bool operator==(const InformerState&) const = default;
    };

    vboost::shared_ptr<Network::NetworkTask> createCurrentRequest() override;
    [[nodiscard]] JamsLevel& levelOf(int zoom) const;

    void onHdChanged(const bool& hd) { styles_.init(hd); }
    void onJamsChanged(const bool& shown);
    void showOverlay(bool shown);

    /// Null unless the level's informers are fresh and it lies roughly at the view.
    [[nodiscard]] const JamsLevel* getInformerLevel(int zoom) const;

    /// That of the current zoom if it will do, or else of the highest zoom that does.
    [[nodiscard]] const JamsLevel* getInformerLevel() const;
    [[nodiscard]] const Jams::Informer* getInformer(const std::vector<Jams::Informer>& informers) const;
    void updateInforerDataAndNotify();

    Settings& settings_;
    JamsStyles styles_;
    vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays_;
    vboost::shared_ptr<Overlay::JamsOverlay> overlay_;
    Pal::SnapshotWeakListenerList<InformerChangedListener> informerListeners_;
    InformerState reported_;
};

} // namespace Maps
