#pragma once

#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObjectBase.h"

#include <utility>

/// The leaves of a document. Each reads and writes a whole `vmaps:GeoObject` element.
namespace Orvik {

class VMapsMLGeoPoint : public VMapsMLGeoObjectBase {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLGeoPoint>;

    VMapsMLGeoPoint(VMapsMLGeoObjectBase&& base, VMapsMLPoint point)
        : VMapsMLGeoObjectBase(std::move(base))
        , point_(point)
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    /// The same, from the children of the element that `object` reads.
    static SharedPtr createWithChildren(const TagReader& object, const Children& children,
                                        const VMapsMLStyles::SharedPtr& styles,
                                        const VMapsMLDelegate::SharedPtr& delegate,
                                        const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const override;

    [[nodiscard]] VMapsMLGeoObjectType getGeoObjectType() const override { return VMapsMLGeoObjectType::POINT; }
    [[nodiscard]] const VMapsMLPoint& getPoint() const { return point_; }

    bool operator==(const VMapsMLGeoPoint&) const = default;

private:
    VMapsMLPoint point_;
};

class VMapsMLLineString : public VMapsMLGeoObjectBase {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLLineString>;

    VMapsMLLineString(VMapsMLGeoObjectBase&& base, std::vector<VMapsMLPoint> points)
        : VMapsMLGeoObjectBase(std::move(base))
        , points_(std::move(points))
    {}

    /// Needs at least two positions, in one `gml:posList` or else in a `gml:pos` each.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    /// The same, from the children of the element that `object` reads.
    static SharedPtr createWithChildren(const TagReader& object, const Children& children,
                                        const VMapsMLStyles::SharedPtr& styles,
                                        const VMapsMLDelegate::SharedPtr& delegate,
                                        const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const override;

    [[nodiscard]] VMapsMLGeoObjectType getGeoObjectType() const override { return VMapsMLGeoObjectType::LINE_STRING; }
    [[nodiscard]] const std::vector<VMapsMLPoint>& getPoints() const { return points_; }

    bool operator==(const VMapsMLLineString&) const = default;

private:
    std::vector<VMapsMLPoint> points_;
};

struct VMapsMLGeoObject {
    /// A point if the element has one, else a line string.
    static VMapsMLGeoObjectBase::SharedPtr createWithTag(const TiXmlElement* element,
                                                         const VMapsMLStyles::SharedPtr& styles,
                                                         const VMapsMLDelegate::SharedPtr& delegate,
                                                         const VMapsMLErrorCollector::SharedPtr& errors);
};

} // namespace Orvik
