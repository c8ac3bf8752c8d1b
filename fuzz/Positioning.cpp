/*
 * Parses the input as a successful HTTP reply to a location request and aborts if a reply without
 * an error gives a latitude, longitude or accuracy that is not finite.
 */
#include "common/src/location/LbsNetworkRequest.h"
#include "common/src/network/NetworkTask.h"
#include "fuzz/Fuzz.h"

#include <cmath>
#include <cstdlib>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [error, latitude, longitude, accuracy] =
        Wireless::LbsNetworkRequest::parseReply({data, size}, Network::HTTP_OK);
    if (error == 0 && !(std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(accuracy)))
        std::abort();
    return 0;
}
