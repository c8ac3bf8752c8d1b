/*
 * Joins the traffic levels of all zooms to the map overlay, the settings and the listeners for the
 * score. `update` first lets the base class request what the current zoom lacks, then works out
 * the score for the view and passes it on if it differs from `reported_`. The score comes from the
 * informers of one level, chosen by freshness and place, and of these from the one nearest to the
 * camera's position.
 */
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
    // Fails only for an area that is past the view on both axes in the same direction. For a view
    // of 0 to 100 on both, an area of 200 to 300 on both is ruled out, but one of 200 to 300 in x
    // and 0 to 100 in y still passes.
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
    // The index in `levels_` is the zoom, which `levelOf` and the base class rely on; `getZ` is
    // clamped to the same range.
    for (int zoom = 0; zoom <= Positionable::MAX_ZOOM; ++zoom)
        levels_.push_back(vboost::make_shared<JamsLevel>(zoom, settings_, styles_, *overlay_));
    styles_.init(settings_.hd.get());
    showOverlay(settings_.jamsVisible.get());
    settings_.jamsVisible.addListener(vboost::bind<&JamsController::onJamsChanged>(this));
    settings_.hd.addListener(vboost::bind<&JamsController::onHdChanged>(this));
}

JamsController::~JamsController()
{
    // Both bindings hold a bare `this`, so they must be gone before the object is.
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
    // Checked here because the zoom comes from the caller and `levelOf` indexes without a check.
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
    // The cast holds because the constructor puts nothing but `JamsLevel` objects in the list.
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

const JamsLevel* JamsController::getInformerLevel(int zoom) const
{
    const JamsLevel& level = levelOf(zoom);
    // Informers have a lifetime of their own, so a level may still give a score when its lines are
    // too old to show, or the other way round.
    const bool isFresh = level.getJamsWithin(&Jams::Periods::informerLifetime) != nullptr;
    return isFresh && isRoughlyAt(level.getArea(), getRect()) ? &level : nullptr;
}

const JamsLevel* JamsController::getInformerLevel() const
{
    const JamsLevel* level = getInformerLevel(getZ());
    // Runs only if the current zoom will not do, and stops at the first level that does, so a more
    // detailed one wins over a coarser one.
    for (int zoom = Positionable::MAX_ZOOM; !level && zoom >= 0; --zoom)
        level = getInformerLevel(zoom);
    return level;
}

const Jams::Informer* JamsController::getInformer(const std::vector<Jams::Informer>& informers) const
{
    const auto distance = [this](const Jams::Informer& informer) {
        return Jams::distanceBetween(informer.position, getPosition());
    };
    const auto nearest =
        std::min_element(informers.begin(), informers.end(),
                         [&distance](const auto& a, const auto& b) { return distance(a) < distance(b); });
    // The size of a metre in world units depends on the latitude, so the limit of 100 km is
    // converted at the camera's position.
    const int reach = CoordConversion::MtoXY(CoordConversion::toLL(getPosition()).lat, MAX_INFORMER_DISTANCE_M);
    // An empty list makes `nearest` the end, which must be ruled out before it is read. The result
    // points into the caller's list and is good only as long as that is.
    return nearest != informers.end() && distance(*nearest) <= reach ? &*nearest : nullptr;
}

int JamsController::getInformerValue() const
{
    const JamsLevel* level = getZ() >= MIN_INFORMER_ZOOM ? getInformerLevel() : nullptr;
    const Jams::Informer* informer = level ? getInformer(level->getJams()->getInformers()) : nullptr;
    return informer ? informer->value : NO_INFORMER_VALUE;
}

Jams::InformerColor JamsController::getInformerColor() const
{
    // Comes before the search for a level, so that below zoom 7 the answer is `NONE` even with no
    // fresh jams; from there on their absence gives `UNKNOWN`.
    if (getZ() < MIN_INFORMER_ZOOM)
        return Jams::InformerColor::NONE;
    const JamsLevel* level = getInformerLevel();
    if (!level)
        return Jams::InformerColor::UNKNOWN;
    const Jams::Informer* informer = getInformer(level->getJams()->getInformers());
    return informer ? informer->color : Jams::InformerColor::NONE;
}

void JamsController::updateInforerDataAndNotify()
{
    const InformerState state{
        .shown = settings_.jamsVisible.get(), .color = getInformerColor(), .value = getInformerValue()};
    if (state == reported_)
        return;
    // Stored before the listeners are called: if one of them causes another update, that one
    // compares with the new state and does not report it again.
    reported_ = state;
    informerListeners_.notify(&InformerChangedListener::onInformerChanged, state.shown, state.color, state.value);
}

} // namespace Maps
