#include "common/src/io/XmlGuard.h"
#include "common/src/io/XmlUtils.h"
#include "fuzz/Fuzz.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace {

int depthOf(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlElement* element : Util::XmlUtils::children(node))
        deepest = std::max(deepest, 1 + depthOf(element));
    return deepest;
}

int mostAttributesIn(const TiXmlNode* node)
{
    int most = 0;
    for (const TiXmlElement* element : Util::XmlUtils::children(node)) {
        int attributes = 0;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            ++attributes;
        most = std::max({most, attributes, mostAttributesIn(element)});
    }
    return most;
}

} // namespace

/// The first line is the prologue. The rest is repeated, so that a short input which misleads the guard by one level
/// takes the parser beyond the limit.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr size_t MAX_REPEATED_BYTES = 128;
    const std::string_view input = IO::asText({data, size});
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    std::string text(input.substr(0, lineEnd));
    for (int level = 0; level <= Util::XmlGuard::MAX_DEPTH; ++level)
        text += input.substr(lineEnd, MAX_REPEATED_BYTES);

    TiXmlDocument document;
    Util::XmlUtils::load(text, document);
    if (depthOf(&document) > Util::XmlGuard::MAX_DEPTH || mostAttributesIn(&document) > Util::XmlGuard::MAX_ATTRIBUTES)
        std::abort();
    return 0;
}
