#pragma once

#include "search/SearchHostRequest.h"

/// Names the layer that the raster mode setting shows.
class AndroidLayerRequestStringProvider final : public GeoSearch::LayerRequestStringProvider {
public:
    static const AndroidLayerRequestStringProvider* get();

    [[nodiscard]] std::string getLayerRequestString() const override;
};
