#pragma once

#include "search/SearchHostRequest.h"

/// Names the layer that the raster mode setting shows. It is asked on the thread of each request.
class AndroidLayerRequestStringProvider final : public GeoSearch::LayerRequestStringProvider {
public:
    static const AndroidLayerRequestStringProvider* get();

    [[nodiscard]] std::string getLayerRequestString() const override;
};
