#include "common/ext/orvik/vmapsml/Common/VMapsMLPoint.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "pal/core/Text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace Orvik {
namespace {

std::optional<double> takeNumber(const char*& text)
{
    char* end = nullptr;
    const double value = kdStrtodVRL(text, &end);
    return std::exchange(text, end) != end ? std::optional(value) : std::nullopt;
}

std::optional<VMapsMLPoint> takePoint(const char*& text)
{
    const std::optional<double> longitude = takeNumber(text);
    if (!longitude || *text != ' ')
        return std::nullopt;
    const std::optional<double> latitude = takeNumber(text);
    if (!latitude)
        return std::nullopt;
    return VMapsMLPoint(*longitude, *latitude);
}

/// Points are read into a batch on the stack and go to the list a batch at a time, so that a list of the usual size
/// is allocated once and at its size, without a pass that counts its points first.
class PointBatches {
public:
    explicit PointBatches(std::vector<VMapsMLPoint>& points) : points_(points) {}

    void add(double longitude, double latitude)
    {
        if (count_ == BATCH_POINTS)
            flush();
        batch_[2 * count_] = longitude;
        batch_[2 * count_ + 1] = latitude;
        ++count_;
    }

    /// Appends the points added since the last flush.
    void flush()
    {
        const size_t needed = points_.size() + count_;
        // A long list still grows geometrically.
        if (needed > points_.capacity())
            points_.reserve(points_.empty() ? needed : std::max(needed, 2 * points_.capacity()));
        for (size_t index = 0; index < count_; ++index)
            points_.emplace_back(batch_[2 * index], batch_[2 * index + 1]);
        count_ = 0;
    }

private:
    static constexpr size_t BATCH_POINTS = 64;

    std::vector<VMapsMLPoint>& points_;
    /// Longitude and latitude by turns; only the first `count_` pairs are set.
    std::array<double, 2 * BATCH_POINTS> batch_;
    size_t count_ = 0;
};

std::string textOf(const VMapsMLPoint& point)
{
    return Text::format("%g %g", point.getLongitude(), point.getLatitude());
}

} // namespace

VMapsMLPoint VMapsMLPoint::getInvalidPoint()
{
    constexpr double UNKNOWN = std::numeric_limits<double>::quiet_NaN();
    return {UNKNOWN, UNKNOWN};
}

VMapsMLPoint::SharedPtr VMapsMLPoint::createWithTag(const TiXmlElement* element,
                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const char* rest = tag.text();
    const std::optional<VMapsMLPoint> point = takePoint(rest);
    if (!point || *rest != '\0')
        return tag.fail<VMapsMLInvalidFormatError>();
    return tag.make<VMapsMLPoint>(*point);
}

void VMapsMLPoint::fillPointListWithPosListTag(const TiXmlElement* element, std::vector<VMapsMLPoint>* points,
                                               const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, NO_DELEGATE, errors);
    PointBatches batches(*points);
    for (const char* rest = tag.text(); *rest != '\0';) {
        const std::optional<VMapsMLPoint> point = takePoint(rest);
        if (!point) {
            batches.flush();
            tag.fail<VMapsMLInvalidFormatError>();
            return;
        }
        batches.add(point->getLongitude(), point->getLatitude());
    }
    batches.flush();
}

void VMapsMLPoint::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                  const VMapsMLErrorCollector::SharedPtr&) const
{
    addText(element, textOf(*this));
}

void VMapsMLPoint::serializeToTag(const std::vector<VMapsMLPoint>& points, TiXmlElement* element,
                                  const VMapsMLDelegate::SharedPtr&, const VMapsMLErrorCollector::SharedPtr&)
{
    std::string text;
    for (const VMapsMLPoint& point : points)
        text += ' ' + textOf(point);
    addText(element, text);
}

} // namespace Orvik
