#include "common/ext/orvik/vmapsml/Common/VMapsMLColor.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "pal/core/Text.h"

#include <cstring>

namespace Orvik {
namespace {

constexpr size_t RGB_DIGITS = 6;
constexpr size_t RGBA_DIGITS = 8;
constexpr uint32_t OPAQUE = 0xFF;
constexpr uint32_t OPAQUE_RED = 0xFF0000FF;

} // namespace

VMapsMLColor::SharedPtr VMapsMLColor::getRedColor()
{
    return vboost::make_shared<VMapsMLColor>(OPAQUE_RED);
}

VMapsMLColor::SharedPtr VMapsMLColor::createWithTag(const TiXmlElement* element,
                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                    const VMapsMLErrorCollector::SharedPtr& errors, bool allowSixDigits)
{
    const TagReader tag(element, delegate, errors);
    const char* digits = tag.text();
    if (*digits == '#')
        ++digits;

    const size_t count = std::strlen(digits);
    char* end = nullptr;
    const uint32_t value = kdStrtoul(digits, &end, 16);
    if (*end != '\0' || (count != RGBA_DIGITS && !(allowSixDigits && count == RGB_DIGITS)))
        return tag.fail<VMapsMLInvalidFormatError>();
    return tag.make<VMapsMLColor>(count == RGB_DIGITS ? value << 8 | OPAQUE : value);
}

VMapsMLColor::SharedPtr VMapsMLColor::createWithTag6(const TiXmlElement* element,
                                                     const VMapsMLDelegate::SharedPtr& delegate,
                                                     const VMapsMLErrorCollector::SharedPtr& errors)
{
    return createWithTag(element, delegate, errors, true);
}

void VMapsMLColor::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                  const VMapsMLErrorCollector::SharedPtr&) const
{
    addText(element, Text::format("%.8x", rgba_));
}

IO::OutputStream& VMapsMLColor::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(static_cast<int32_t>(rgba_));
    return out;
}

IO::InputStream& VMapsMLColor::readFromStream(IO::InputStream& in)
{
    rgba_ = static_cast<uint32_t>(in.readInt());
    return in;
}

} // namespace Orvik
