#include "common/ext/orvik/vmapsml/Common/VMapsMLPoint.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "pal/core/Text.h"

#include <algorithm>
#include <limits>
#include <string_view>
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

/// Enough room for a list whose numbers are spaced by one space each, as lists are written, so that a list of many
/// points is allocated once rather than grown step by step. A list spaced otherwise grows as it must.
size_t roomForPointsIn(std::string_view text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), ' ')) / 2 + 1;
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
    const char* text = tag.text();
    points->reserve(points->size() + roomForPointsIn(text));
    for (const char* rest = text; *rest != '\0';) {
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
