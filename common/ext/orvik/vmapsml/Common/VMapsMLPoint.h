#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"

#include <vector>

namespace Orvik {

/// A position in degrees. In markup the longitude comes first, then one blank, then the latitude; both are written
/// with six significant digits.
class VMapsMLPoint {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLPoint>;

    VMapsMLPoint(double longitude, double latitude) : longitude_(longitude), latitude_(latitude) {}

    /// Equal to no point, itself included.
    static VMapsMLPoint getInvalidPoint();

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    /// Appends to `points`. Those read before an error stay.
    static void fillPointListWithPosListTag(const TiXmlElement* element, std::vector<VMapsMLPoint>* points,
                                            const VMapsMLErrorCollector::SharedPtr& errors);

    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;
    static void serializeToTag(const std::vector<VMapsMLPoint>& points, TiXmlElement* element,
                               const VMapsMLDelegate::SharedPtr& delegate,
                               const VMapsMLErrorCollector::SharedPtr& errors);

    [[nodiscard]] double getLongitude() const { return longitude_; }
    [[nodiscard]] double getLatitude() const { return latitude_; }

    bool operator==(const VMapsMLPoint&) const = default;

private:
    double longitude_;
    double latitude_;
};

} // namespace Orvik
