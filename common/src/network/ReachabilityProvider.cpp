/*
 * Runs a platform listener while it is enabled and not paused, and calls back only when the status
 * differs from the stored one. Each switch sets its flag first and then lets updateListener()
 * start or stop the listener to match. Since it begins paused, enable() alone listens to nothing
 * until onResumed().
 */
#include "common/src/network/ReachabilityProvider.h"

#include "pal/device/Device.h"
#include "pal/device/Services.h"

#include <utility>

namespace Network {

ReachabilityProvider::ReachabilityProvider(vboost::callback<void(int)> onChanged, std::recursive_mutex& mutex)
    : onChanged_(onChanged)
    , status_(kdGetNetworkReachabilityStatusVRL())
    , subscription_(KD_EVENT_REACHABILITY_VRL, this, [this, &mutex](const KDEvent&) {
        const std::lock_guard lock(mutex);
        onNetworkReachabilityChanged();
    })
{}

ReachabilityProvider::~ReachabilityProvider()
{
    disable();
}

void ReachabilityProvider::enable()
{
    if (std::exchange(enabled_, true))
        return;
    updateListener();
    // While paused the stored value stays as it was, so that a change since then is reported on resume.
    if (isListening())
        status_ = kdGetNetworkReachabilityStatusVRL();
}

void ReachabilityProvider::disable()
{
    enabled_ = false;
    updateListener();
}

void ReachabilityProvider::onPaused()
{
    paused_ = true;
    updateListener();
}

void ReachabilityProvider::onResumed()
{
    if (!std::exchange(paused_, false))
        return;
    updateListener();
    onNetworkReachabilityChanged();
}

int ReachabilityProvider::getNetworkReachabilityStatus() const
{
    // The stored status is kept current only while listening.
    return isListening() ? status_ : kdGetNetworkReachabilityStatusVRL();
}

void ReachabilityProvider::updateListener()
{
    if (!isListening())
        kdStopListeningNetworkReachabilityStatusVRL(std::exchange(listener_, nullptr));
    else if (!listener_)
        listener_ = kdStartListeningNetworkReachabilityStatusVRL(this);
}

void ReachabilityProvider::onNetworkReachabilityChanged()
{
    // An event that comes while not listening is dropped, and the old status stays for the
    // comparison on resume.
    if (!isListening())
        return;
    const int status = kdGetNetworkReachabilityStatusVRL();
    // Stored before the callback, so that a query made from inside it gets the new status.
    if (std::exchange(status_, status) != status)
        onChanged_(status);
}

} // namespace Network
