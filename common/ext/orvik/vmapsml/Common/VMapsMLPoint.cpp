#include "common/ext/orvik/vmapsml/Common/VMapsMLPoint.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "pal/core/Text.h"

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
    for (const char* rest = tag.text(); *rest != '\0';) {
        const std::optional<VMapsMLPoint> point = takePoint(rest);
        if (!point) {
            tag.fail<VMapsMLInvalidFormatError>();
            return;
        }
        points->push_back(*point);
    }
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
