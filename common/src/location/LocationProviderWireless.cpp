/*
 * Polls the network for a coarse position while enabled. The timer and `enable` both go through
 * `onTimerEvent`, which submits a request whose answer comes back to
 * `onLbsNetworkRequestCompleted`.
 */
#include "common/src/location/LocationProviderWireless.h"

namespace Location {
namespace {

constexpr std::chrono::seconds REQUEST_PERIOD{15};

} // namespace

LocationProviderWireless::LocationProviderWireless(LocationManager& manager)
    : LocationProvider("Wireless", manager)
    , timer_([this] { onTimerEvent(); })
{}

void LocationProviderWireless::enable()
{
    // The status has to change before the first request, as the base class drops fixes from a
    // disabled provider.
    setStatus(ProviderStatus::AVAILABLE);
    timer_.start(Util::Timer::PERIODIC, REQUEST_PERIOD);
    // Asks now rather than leaving the first request to the timer, 15 seconds later.
    onTimerEvent();
}

void LocationProviderWireless::disable()
{
    setStatus(ProviderStatus::DISABLED);
    timer_.cancel();
    // Stopping the timer does not end a request already under way, so that is cancelled as well.
    request_.cancel();
}

void LocationProviderWireless::onTimerEvent()
{
    request_.submit(vboost::bind<&LocationProviderWireless::onLbsNetworkRequestCompleted>(this));
}

void LocationProviderWireless::onLbsNetworkRequestCompleted(const Wireless::LbsNetworkRequest::Response& response)
{
    // A failed request leaves the last precision and fix in place, and the next tick tries again.
    if (response.error != 0)
        return;
    changePrecision(response.accuracy >= 0 ? LocationPrecision::COARSE : LocationPrecision::NONE);
    reportNewLocation(takenNow({.latitude = response.latitude,
                                .longitude = response.longitude,
                                .accuracy = response.accuracy,
                                .precision = LocationPrecision::COARSE}));
}

} // namespace Location
