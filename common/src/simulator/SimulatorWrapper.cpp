#include "common/src/simulator/SimulatorWrapper.h"

#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/src/app/MapController.h"
#include "common/src/app/WayvexView.h"
#include "common/src/simulator/GPXReader.h"
#include "common/src/simulator/OrvikSimulator.h"

namespace Simulator {
namespace {

OrvikSimulator& simulator()
{
    return *OrvikSimulator::getInstance();
}

} // namespace

void SimulatorWrapper::startPlayingRoute()
{
    const auto route = WayvexView::map ? WayvexView::map->getRouteController()->getActiveRoute() : nullptr;
    if (!route)
        return;
    simulator().stopPlayingTrack();
    simulator().startPlayingRoute(route);
}

void SimulatorWrapper::stopPlayingRoute()
{
    simulator().stopPlayingRoute();
}

bool SimulatorWrapper::isPlayingRoute()
{
    return simulator().isPlayingRoute();
}

void SimulatorWrapper::startPlayingTrack()
{
    Track::UserTrack track;
    if (!Track::GPXReader::loadTrack("route.gpx", track, /*append=*/false))
        return;
    simulator().stopPlayingRoute();
    simulator().startPlayingTrack(std::move(track));
    if (const auto map = WayvexView::map)
        map->getCameraController().startFollowing();
}

void SimulatorWrapper::stopPlayingTrack()
{
    simulator().stopPlayingTrack();
}

bool SimulatorWrapper::isPlayingTrack()
{
    return simulator().isPlayingTrack();
}

void SimulatorWrapper::startRecordingTrack()
{
    simulator().startRecordingTrack();
}

void SimulatorWrapper::stopRecordingTrack()
{
    simulator().stopRecordingTrack();
}

bool SimulatorWrapper::isRecordingTrack()
{
    return simulator().isRecordingTrack();
}

} // namespace Simulator
