#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaDataParser.h"

#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/MassTransitMetaData.h"

#include <tinyxml.h>

#include <cstdio>

namespace Orvik {
namespace {

template <class T>
VMapsMLMetaData::SharedPtr create(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    return T::createWithTag(element, delegate, errors);
}

using Factory = decltype(&VMapsMLMetaDataParser::createWithTag);

constexpr std::pair<const char*, Factory> REGISTRY[] = {
    {MT_RESPONSE_DESCRIPTION, create<VMapsMLResponseDescription>},
    {MT_PATH_DESCRIPTION, create<VMapsMLPathDesctiprtion>},
    {MT_SEGMENT_META_DATA, create<VMapsMLSegmentMetaData>},
    {MT_STOP_META_DATA, create<VMapsMLPTStopMetaData>},
};

} // namespace

VMapsMLMetaData::SharedPtr VMapsMLMetaDataParser::createWithTag(const TiXmlElement* element,
                                                                const VMapsMLDelegate::SharedPtr& delegate,
                                                                const VMapsMLErrorCollector::SharedPtr& errors)
{
    for (const auto& [name, factory] : REGISTRY) {
        if (element->ValueStr() == name)
            return factory(element, delegate, errors);
    }
    std::printf("createWithTag\n\t- %s\n", element->Value());
    std::fflush(stdout);
    return nullptr;
}

} // namespace Orvik
