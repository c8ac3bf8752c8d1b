#pragma once

/// The vocabulary of the markup, under the canonical prefixes to which every document is rewritten before it is read.
namespace Orvik {

/// The names of the service's own namespaces. Their base is fixed when the library is built, because stored widget
/// packages embed it. They are identifiers and are never fetched.
extern const char* const VMAPS_NAMESPACE;
extern const char* const REPR_NAMESPACE;
extern const char* const MT_NAMESPACE;
inline constexpr const char* GML_NAMESPACE = "http://www.opengis.net/gml";
inline constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";
inline constexpr const char* XMLNS_NAMESPACE = "http://www.w3.org/2000/xmlns/";

inline constexpr const char* VMAPS_PREFIX = "vmaps";
inline constexpr const char* REPR_PREFIX = "repr";
inline constexpr const char* MT_PREFIX = "mt";
inline constexpr const char* GML_PREFIX = "gml";
inline constexpr const char* XSI_PREFIX = "xsi";
inline constexpr const char* XML_PREFIX = "xml";

inline constexpr const char* VMAPS_VMAPS = "vmaps:vmaps";
inline constexpr const char* VMAPS_GEO_OBJECT_COLLECTION = "vmaps:GeoObjectCollection";
inline constexpr const char* VMAPS_GEO_OBJECT = "vmaps:GeoObject";
inline constexpr const char* VMAPS_STYLE = "vmaps:style";
inline constexpr const char* VMAPS_ANY_META_DATA = "vmaps:AnyMetaData";

inline constexpr const char* GML_ID = "gml:id";
inline constexpr const char* GML_NAME = "gml:name";
inline constexpr const char* GML_DESCRIPTION = "gml:description";
inline constexpr const char* GML_BOUNDED_BY = "gml:boundedBy";
inline constexpr const char* GML_ENVELOPE = "gml:Envelope";
inline constexpr const char* GML_LOWER_CORNER = "gml:lowerCorner";
inline constexpr const char* GML_UPPER_CORNER = "gml:upperCorner";
inline constexpr const char* GML_META_DATA_PROPERTY = "gml:metaDataProperty";
inline constexpr const char* GML_FEATURE_MEMBERS = "gml:featureMembers";
inline constexpr const char* GML_FEATURE_MEMBER = "gml:featureMember";
inline constexpr const char* GML_POINT = "gml:Point";
inline constexpr const char* GML_LINE_STRING = "gml:LineString";
inline constexpr const char* GML_POS = "gml:pos";
inline constexpr const char* GML_POS_LIST = "gml:posList";

inline constexpr const char* REPR_REPRESENTATION = "repr:Representation";
inline constexpr const char* REPR_VIEW = "repr:View";
inline constexpr const char* REPR_MAP_TYPE = "repr:mapType";
inline constexpr const char* REPR_STYLE = "repr:Style";
inline constexpr const char* REPR_PARENT_STYLE = "repr:parentStyle";
inline constexpr const char* REPR_ICON_STYLE = "repr:iconStyle";
inline constexpr const char* REPR_LINE_STYLE = "repr:lineStyle";
inline constexpr const char* REPR_BALLOON_STYLE = "repr:balloonStyle";
inline constexpr const char* REPR_SIZE = "repr:size";
inline constexpr const char* REPR_OFFSET = "repr:offset";
inline constexpr const char* REPR_HREF = "repr:href";
inline constexpr const char* REPR_SHADOW = "repr:shadow";
inline constexpr const char* REPR_STROKE_COLOR = "repr:strokeColor";
inline constexpr const char* REPR_STROKE_WIDTH = "repr:strokeWidth";
inline constexpr const char* REPR_OVERWRITE = "repr:Overwrite";
inline constexpr const char* REPR_FILTER = "repr:Filter";
inline constexpr const char* REPR_ZOOM_RANGE = "repr:zoomRange";

inline constexpr const char* MT_RESPONSE_DESCRIPTION = "mt:ResponseDescription";
inline constexpr const char* MT_SEARCH_REQUEST = "mt:SearchRequest";
inline constexpr const char* MT_PATH_DESCRIPTION = "mt:PathDescription";
inline constexpr const char* MT_HASH = "mt:hash";
inline constexpr const char* MT_SEGMENT_META_DATA = "mt:SegmentMetaData";
inline constexpr const char* MT_HUMAN_DESCRIPTION = "mt:humanDescription";
inline constexpr const char* MT_WALK = "mt:Walk";
inline constexpr const char* MT_WAIT = "mt:Wait";
inline constexpr const char* MT_TRANSFER = "mt:Transfer";
inline constexpr const char* MT_TAXI = "mt:Taxi";
inline constexpr const char* MT_TRANSPORT = "mt:Transport";
inline constexpr const char* MT_STOP_META_DATA = "mt:StopMetaData";
inline constexpr const char* MT_ID = "mt:id";
inline constexpr const char* MT_NAME = "mt:name";
inline constexpr const char* MT_TYPE = "mt:type";
inline constexpr const char* MT_STYLE = "mt:Style";
inline constexpr const char* MT_COLOR = "mt:color";
inline constexpr const char* MT_COST = "mt:Cost";
inline constexpr const char* MT_TIME = "mt:time";
inline constexpr const char* MT_WALKING_DIST = "mt:walkingDist";
inline constexpr const char* MT_TRANSFERS = "mt:transfers";

inline constexpr const char* X_ATTR = "x";
inline constexpr const char* Y_ATTR = "y";
inline constexpr const char* MIN_ATTR = "min";
inline constexpr const char* MAX_ATTR = "max";
inline constexpr const char* HAS_BALLOON = "hasBalloon";

} // namespace Orvik
