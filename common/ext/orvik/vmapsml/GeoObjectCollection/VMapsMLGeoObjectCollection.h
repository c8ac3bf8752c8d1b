#pragma once

#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObject.h"

namespace Orvik {

/// An inner node of a document: points, line strings and further collections, in document order.
class VMapsMLGeoObjectCollection : public VMapsMLGeoObjectBase {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLGeoObjectCollection>;
    using GeoObjects = std::vector<VMapsMLGeoObjectBase::SharedPtr>;

    VMapsMLGeoObjectCollection(const VMapsMLGeoObjectBase& base, GeoObjects geoObjects)
        : VMapsMLGeoObjectBase(base)
        , geoObjects_(std::move(geoObjects))
    {}

    /// Reads the members in one `gml:featureMembers`, or else those in a `gml:featureMember` each.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const override;

    [[nodiscard]] VMapsMLGeoObjectType getGeoObjectType() const override { return VMapsMLGeoObjectType::COLLECTION; }
    [[nodiscard]] const GeoObjects& getGeoObjects() const { return geoObjects_; }

    bool operator==(const VMapsMLGeoObjectCollection& other) const;

private:
    GeoObjects geoObjects_;
};

} // namespace Orvik
