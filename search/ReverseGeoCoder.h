#pragma once

#include "common/src/math/LatLon.h"
#include "search/SearchHostRequest.h"
#include "search/cards/Annotation.h"

namespace GeoSearch {

class ReverseGeoCodeResultHandler {
public:
    virtual ~ReverseGeoCodeResultHandler() = default;

    virtual void onError() = 0;
    virtual void onAddressNotFound() = 0;
    virtual void onAddressFound(vboost::shared_ptr<const Annotation::AddressAnnotation> address) = 0;
};

/// Asks for the objects at a point, and reports the first address among them.
class ReverseGeoCodeRequest final : public SearchHostRequest {
public:
    ReverseGeoCodeRequest(const LatLon& location, const LayerRequestStringProvider* layerProvider,
                          vboost::weak_ptr<ReverseGeoCodeResultHandler> handler, std::string appleCtx = {});

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onFinished(int status) override;

private:
    bool parse(const std::vector<unsigned char>& body) override;

    LatLon location_;
    const LayerRequestStringProvider* layerProvider_;
    vboost::weak_ptr<ReverseGeoCodeResultHandler> handler_;
    std::string appleCtx_;
    vboost::shared_ptr<const Annotation::AddressAnnotation> address_;
};

namespace ReverseGeoCoder {

/// The handler is called on this thread, unless it is gone by then. A lookup is retried but cannot be cancelled, so
/// the provider must live as long as the network manager.
void searchAddress(const LatLon& location, const LayerRequestStringProvider* layerProvider,
                   vboost::weak_ptr<ReverseGeoCodeResultHandler> handler);

} // namespace ReverseGeoCoder

} // namespace GeoSearch
