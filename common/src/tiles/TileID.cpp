/*
 * Looks up a tile's layer data in the startup data on each call, keeping no copy.
 */
#include "common/src/tiles/TileID.h"

#include "common/src/startup/OrvikStartupData.h"

namespace Orvik {

Startup::LayerData TileID::getLayerData() const
{
    return Startup::OrvikStartupData::getInstance()->getLayerData(layer);
}

} // namespace Orvik
