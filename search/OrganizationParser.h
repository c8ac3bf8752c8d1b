#pragma once

#include "pal/vboost/unordered.h"
#include "search/cards/MapObject.h"

class TiXmlElement;

namespace GeoSearch {

/// The data sources of a reply, by the reference that its links use: '#' and the id.
using Sources = vboost::unordered_map<std::string, vboost::shared_ptr<const Annotation::Source>>;

/// Reads the children of an organisation's "object" element. False when one of them is malformed.
bool parseOrganizationObject(const TiXmlElement* element, const Sources& sources, Orvik::MapObject& object);

} // namespace GeoSearch
