#include "common/src/jams/JamsController.h"

#include "common/src/jams/JamsLevel.h"
#include "common/src/jams/JamsOverlay.h"
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/settings/Settings.h"

namespace Maps {

namespace {

using Area = Orvik::ArealManager::Area;

constexpr int OVERLAY_ID = 0;
constexpr int OVERLAY_ORDER = 0;

constexpr int MIN_INFORMER_ZOOM = 7;
constexpr float MAX_INFORMER_DISTANCE_M = 100'000;

/// Much looser than an overlap: it only rules out an area that lies diagonally past the view.
bool isRoughlyAt(const Area& area, const Area& view)
{
    return (area.min.x < view.max.x || area.min.y < view.max.y) && (area.max.x > view.min.x || area.max.y > view.min.y);
}

} // namespace

JamsController::JamsController(const Camera& camera, Settings& settings,
                               vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays,
                               std::function<bool()> isNight)
    : MultiArealManager(camera)
    , settings_(settings)
    , overlays_(std::move(overlays))
    , overlay_(vboost::make_shared<Overlay::JamsOverlay>(std::move(isNight)))
    , reported_{.shown = settings.jamsVisible.get()}
{
    for (int zoom = 0; zoom <= Positionable::MAX_ZOOM; ++zoom)
        levels_.push_back(vboost::make_shared<JamsLevel>(zoom, settings_, styles_, *overlay_));
    styles_.init(settings_.hd.get());
    showOverlay(settings_.jamsVisible.get());
    settings_.jamsVisible.addListener(vboost::bind<&JamsController::onJamsChanged>(this));
    settings_.hd.addListener(vboost::bind<&JamsController::onHdChanged>(this));
}

JamsController::~JamsController()
{
    settings_.jamsVisible.removeListener(vboost::bind<&JamsController::onJamsChanged>(this));
    settings_.hd.removeListener(vboost::bind<&JamsController::onHdChanged>(this));
    showOverlay(false);
    // Their requests refer to the styles, which would otherwise go first.
    levels_.clear();
}

void JamsController::update()
{
    updateView(/*extend=*/true);
    updateInforerDataAndNotify();
}

vboost::shared_ptr<const Jams> JamsController::getJams(int zoom) const
{
    if (zoom < 0 || zoom > Positionable::MAX_ZOOM)
        return {};
    return levelOf(zoom).getJamsWithin(&Jams::Periods::displayLifetime);
}

vboost::shared_ptr<Network::NetworkTask> JamsController::createCurrentRequest()
{
    return levelOf(getZ()).createRequest(getRect());
}

JamsLevel& JamsController::levelOf(int zoom) const
{
    return static_cast<JamsLevel&>(*levels_[static_cast<size_t>(zoom)]);
}

void JamsController::onJamsChanged(const bool& shown)
{
    showOverlay(shown);
    updateInforerDataAndNotify();
}

void JamsController::showOverlay(bool shown)
{
    if (shown)
        overlays_->addOverlay(overlay_, OVERLAY_ID, OVERLAY_ORDER);
    else
        overlays_->removeOverlay(OVERLAY_ID);
}

/// Those of the current zoom if they will do, or else of the highest zoom that has any.
vboost::shared_ptr<const Jams> JamsController::getInformerJams() const
{
    const auto usableAt = [this, view = getRect()](int zoom) {
        const JamsLevel& level = levelOf(zoom);
        return isRoughlyAt(level.getArea(), view) ? level.getJamsWithin(&Jams::Periods::informerLifetime) : nullptr;
    };
    JamsLevel::JamsPtr jams = usableAt(getZ());
    for (int zoom = Positionable::MAX_ZOOM; !jams && zoom >= 0; --zoom)
        jams = usableAt(zoom);
    return jams;
}

const Jams::Informer* JamsController::getInformer(const std::vector<Jams::Informer>& informers) const
{
    const auto distance = [this](const Jams::Informer& informer) {
        return Jams::distanceBetween(informer.position, getPosition());
    };
    const auto nearest =
        std::min_element(informers.begin(), informers.end(),
                         [&distance](const auto& a, const auto& b) { return distance(a) < distance(b); });
    const int reach = CoordConversion::MtoXY(CoordConversion::toLL(getPosition()).lat, MAX_INFORMER_DISTANCE_M);
    return nearest != informers.end() && distance(*nearest) <= reach ? &*nearest : nullptr;
}

JamsController::InformerState JamsController::getInformerState() const
{
    const bool shown = settings_.jamsVisible.get();
    if (getZ() >= MIN_INFORMER_ZOOM) {
        const vboost::shared_ptr<const Jams> jams = getInformerJams();
        if (!jams)
            return {.shown = shown, .color = Jams::InformerColor::UNKNOWN};
        if (const Jams::Informer* informer = getInformer(jams->getInformers()))
            return {.shown = shown, .color = informer->color, .value = informer->value};
    }
    return {.shown = shown, .color = Jams::InformerColor::NONE};
}

void JamsController::updateInforerDataAndNotify()
{
    const InformerState state = getInformerState();
    if (state == reported_)
        return;
    reported_ = state;
    informerListeners_.notify(&InformerChangedListener::onInformerChanged, state.shown, state.color, state.value);
}

} // namespace Maps
