#include "common/src/tiles/TileID.h"

#include "common/src/startup/OrvikStartupData.h"

namespace Orvik {

bool isListedLayer(int layer)
{
    return (layer >= TL_MAP && layer <= TL_METADATA) || layer == TL_JAMS || layer == TL_VECTOR ||
           layer == TL_VECTOR_INDEX;
}

Startup::LayerData TileID::getLayerData() const
{
    return Startup::OrvikStartupData::getInstance()->getLayerData(layer);
}

} // namespace Orvik
