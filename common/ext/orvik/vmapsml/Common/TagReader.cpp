#include "common/ext/orvik/vmapsml/Common/TagReader.h"

#include "pal/core/Text.h"

#include <tinyxml.h>

namespace Orvik {

TagReader::TagReader(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                     const VMapsMLErrorCollector::SharedPtr& errors, SourcePlace place)
    : element_(element)
    , delegate_(delegate)
    , errors_(errors)
    , ended_(&endedHere_)
{
    if (!element)
        fail<VMapsMLInvalidArgumentError>(place);
}

TagReader::TagReader(const TiXmlElement* element, const TagReader& parse)
    : element_(element)
    , delegate_(parse.delegate_)
    , errors_(parse.errors_)
    , ended_(parse.ended_)
{}

const TiXmlElement* TagReader::child(const char* name) const
{
    return failed() || !element_ ? nullptr : element_->FirstChildElement(name);
}

void TagReader::findFirstChildren(const std::string_view* names, const TiXmlElement** found, size_t count) const
{
    if (failed() || !element_)
        return;
    size_t missing = count;
    for (const TiXmlElement* child = element_->FirstChildElement(); child && missing > 0;
         child = child->NextSiblingElement()) {
        const std::string& name = child->ValueStr();
        for (size_t index = 0; index < count; ++index) {
            if (!found[index] && name == names[index]) {
                found[index] = child;
                --missing;
                break;
            }
        }
    }
}

TagReader TagReader::required(const char* name, SourcePlace place) const&
{
    const TiXmlElement* found = child(name);
    if (!found)
        fail<VMapsMLTagMissedError>(place);
    return reading(found);
}

const char* TagReader::attribute(const char* name) const
{
    return failed() || !element_ ? nullptr : element_->Attribute(name);
}

int32_t TagReader::intAttribute(const char* name, SourcePlace place) const
{
    const char* text = attribute(name);
    if (!text) {
        fail<VMapsMLAttributeMissedError>(place);
        return 0;
    }
    char* end = nullptr;
    const int32_t value = kdStrtol(text, &end, 10);
    if (*end != '\0')
        fail<VMapsMLInvalidFormatError>(place);
    return value;
}

const char* TagReader::optionalText(const char* name) const
{
    const TiXmlElement* found = child(name);
    const char* text = found ? found->GetText() : nullptr;
    return text ? text : "";
}

const char* TagReader::text(SourcePlace place) const
{
    const char* text = failed() || !element_ ? nullptr : element_->GetText();
    if (text && *text != '\0')
        return text;
    fail<VMapsMLInvalidFormatError>(place);
    return "";
}

double TagReader::number(SourcePlace place) const
{
    char* end = nullptr;
    const double value = kdStrtodVRL(text(place), &end);
    if (*end != '\0')
        fail<VMapsMLInvalidFormatError>(place);
    return value;
}

} // namespace Orvik
