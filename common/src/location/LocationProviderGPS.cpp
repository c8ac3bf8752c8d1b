/*
 * Turns the platform's satellite events into smoothed fixes for the manager. Status events move
 * the provider between available and unavailable, and fix events pass a check of their origin, an
 * optional recorder and the averaging filter before they are reported. Both are ignored while the
 * provider is disabled.
 */
#include "common/src/location/LocationProviderGPS.h"

#include "pal/device/Services.h"

namespace Location {

LocationProviderGPS::LocationProviderGPS(LocationManager& manager)
    : LocationProvider("GPS", manager)
    , fixes_(KD_EVENT_GPS_FIX_VRL, nullptr, [this](const KDEvent& event) { callbackLocationUpdated(event); })
    , statuses_(KD_EVENT_GPS_STATUS_VRL, nullptr, [this](const KDEvent& event) { callbackStatusUpdated(event); })
{}

LocationProviderGPS::~LocationProviderGPS()
{
    disable();
}

void LocationProviderGPS::enable()
{
    // Satellites count as available from the start, until a status event says otherwise.
    setStatus(ProviderStatus::AVAILABLE);
    kdLocationStartVRL();
}

void LocationProviderGPS::disable()
{
    kdLocationStopVRL();
    setStatus(ProviderStatus::DISABLED);
}

void LocationProviderGPS::callbackStatusUpdated(const KDEvent& event)
{
    // A late event must not bring a stopped provider back to life.
    if (getStatus() == ProviderStatus::DISABLED)
        return;
    // Every value but AVAILABLE becomes UNAVAILABLE, even 0, so an event cannot disable the
    // provider.
    const bool available = ProviderStatus{event.data.value} == ProviderStatus::AVAILABLE;
    setStatus(available ? ProviderStatus::AVAILABLE : ProviderStatus::UNAVAILABLE);
}

void LocationProviderGPS::callbackLocationUpdated(const KDEvent& event)
{
    const bool simulated = event.timestamp == SIMULATED_TIMESTAMP;
    if (getStatus() == ProviderStatus::DISABLED || !admits(simulated))
        return;

    const auto& [latitude, longitude, speed, course, accuracy, extra, precision] = Pal::payloadOf<KDGpsFixVRL>(event);
    // The recorder gets the values as they arrived, before any smoothing.
    if (simulator_ && simulator_->isRecordingGpsEvents())
        simulator_->onGpsLocationUpdated(latitude, longitude, speed, course, accuracy, extra, precision);

    Location smoothed =
        filter_.filter(takenNow({latitude, longitude, speed, course, accuracy, extra, LocationPrecision{precision}}));
    if (!smoothed.isUsable())
        return;
    // Marked only after filtering, so the filter is given the present time for simulated fixes
    // too.
    if (simulated)
        smoothed.time = RawLocation::SIMULATED_TIME;
    // Precision goes first, so listeners know it when the location arrives.
    changePrecision(smoothed.precision);
    reportNewLocation(smoothed);
}

bool LocationProviderGPS::admits(bool simulated) const
{
    // Without a simulator only real fixes pass. With one, simulated fixes always pass, and real
    // ones only while it is not playing events back.
    return simulator_ ? simulated || !simulator_->isPlayingGpsEvents() : !simulated;
}

} // namespace Location
