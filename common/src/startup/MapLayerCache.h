#pragma once

class TiXmlDocument;
class TiXmlElement;

// The layer list that is kept between runs. Normal and HD screens each have their own.
namespace Startup {

/// Loads the cached list or, when that is missing or damaged, the one in the resource package.
bool readMapLayerInfo(bool hd, TiXmlDocument& document);

/// Caches the server's list. Known custom layers take the place of the server's with the same id, or go at the end.
void updateMapLayersInfo(bool hd, const TiXmlElement& serverLayers);

} // namespace Startup
