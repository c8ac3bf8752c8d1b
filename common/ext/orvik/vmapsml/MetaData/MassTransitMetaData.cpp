#include "common/ext/orvik/vmapsml/MetaData/MassTransitMetaData.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "pal/core/Text.h"

namespace Orvik {
namespace {

float readAmount(const TagReader& cost, const char* name)
{
    return cost.child(name) ? static_cast<float>(cost.required(name).number()) : 0;
}

uint32_t readTransfers(const TagReader& cost)
{
    if (!cost.child(MT_TRANSFERS))
        return 0;
    char* end = nullptr;
    const uint32_t value = kdStrtoul(cost.required(MT_TRANSFERS).text(), &end, 10);
    if (*end != '\0')
        cost.fail<VMapsMLInvalidFormatError>();
    return value;
}

std::optional<VMapsMLPTSegmentType> readSegmentType(const TagReader& segment)
{
    static constexpr std::pair<const char*, VMapsMLPTSegmentType> MARKS_BY_PRECEDENCE[] = {
        {MT_TRANSPORT, VMapsMLPTSegmentType::TRANSPORT}, {MT_WALK, VMapsMLPTSegmentType::WALK},
        {MT_WAIT, VMapsMLPTSegmentType::WAIT},           {MT_TRANSFER, VMapsMLPTSegmentType::TRANSFER},
        {MT_TAXI, VMapsMLPTSegmentType::TAXI},
    };
    for (const auto& [mark, type] : MARKS_BY_PRECEDENCE) {
        if (segment.child(mark))
            return type;
    }
    return std::nullopt;
}

} // namespace

VMapsMLMTCost::SharedPtr VMapsMLMTCost::createWithTag(const TiXmlElement* element,
                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const float time = readAmount(tag, MT_TIME);
    const float walkingDist = readAmount(tag, MT_WALKING_DIST);
    return tag.make<VMapsMLMTCost>(time, walkingDist, readTransfers(tag));
}

VMapsMLResponseDescription::SharedPtr
VMapsMLResponseDescription::createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    return tag.make<VMapsMLResponseDescription>(tag.required(MT_SEARCH_REQUEST).text());
}

VMapsMLPathDesctiprtion::SharedPtr
VMapsMLPathDesctiprtion::createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                       const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const char* hash = tag.required(MT_HASH).text();
    return tag.make<VMapsMLPathDesctiprtion>(hash, tag.required(MT_COST).as<VMapsMLMTCost>());
}

VMapsMLSegmentMetaData::SharedPtr VMapsMLSegmentMetaData::createWithTag(const TiXmlElement* element,
                                                                        const VMapsMLDelegate::SharedPtr& delegate,
                                                                        const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const auto cost = tag.required(MT_COST).as<VMapsMLMTCost>();
    std::vector<VMapsMLPTTransport::SharedPtr> transports;
    for (const TiXmlElement* transport : tag.children(MT_TRANSPORT))
        transports.push_back(tag.reading(transport).as<VMapsMLPTTransport>());

    const std::optional<VMapsMLPTSegmentType> type = readSegmentType(tag);
    if (!type)
        return tag.fail<VMapsMLTagMissedError>();
    return tag.make<VMapsMLSegmentMetaData>(*type, cost, std::move(transports), tag.optionalText(MT_HUMAN_DESCRIPTION));
}

VMapsMLPTStopMetaData::SharedPtr VMapsMLPTStopMetaData::createWithTag(const TiXmlElement* element,
                                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const char* id = tag.required(MT_ID).text();
    const char* name = tag.required(MT_NAME).text();
    return tag.make<VMapsMLPTStopMetaData>(id, name);
}

} // namespace Orvik
