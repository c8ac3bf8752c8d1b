#pragma once

#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPTTransport.h"

#include <vector>

/// The metadata of a public-transport route, in the "mt" namespace.
namespace Orvik {

/// What a route or a segment takes. A value that the markup leaves out is 0.
class VMapsMLMTCost {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLMTCost>;

    VMapsMLMTCost(float time, float walkingDist, uint32_t transfers)
        : time(time)
        , walkingDist(walkingDist)
        , transfers(transfers)
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    /// Seconds and metres. The markup may make them negative, infinite or NaN.
    const float time;
    const float walkingDist;
    const uint32_t transfers;
};

/// The search that a reply answers.
class VMapsMLResponseDescription : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLResponseDescription>;

    explicit VMapsMLResponseDescription(std::string searchRequest)
        : VMapsMLMetaData(VMapsMLMetaDataType::RESPONSE_DESCRIPTION)
        , searchRequest(std::move(searchRequest))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    const std::string searchRequest;
};

/// One of the alternative routes of a reply.
class VMapsMLPathDesctiprtion : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLPathDesctiprtion>;

    VMapsMLPathDesctiprtion(std::string hash, VMapsMLMTCost::SharedPtr cost)
        : VMapsMLMetaData(VMapsMLMetaDataType::PATH_DESCRIPTION)
        , hash(std::move(hash))
        , cost(std::move(cost))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    const std::string hash;
    const VMapsMLMTCost::SharedPtr cost;
};

enum class VMapsMLPTSegmentType : int32_t { WALK, WAIT, TRANSFER, TRANSPORT, TAXI };

/// One leg of a route.
class VMapsMLSegmentMetaData : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLSegmentMetaData>;

    VMapsMLSegmentMetaData(VMapsMLPTSegmentType segmentType, VMapsMLMTCost::SharedPtr cost,
                           std::vector<VMapsMLPTTransport::SharedPtr> transports, std::string humanDescription)
        : VMapsMLMetaData(VMapsMLMetaDataType::SEGMENT)
        , segmentType(segmentType)
        , cost(std::move(cost))
        , transports(std::move(transports))
        , humanDescription(std::move(humanDescription))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    const VMapsMLPTSegmentType segmentType;
    const VMapsMLMTCost::SharedPtr cost;
    /// Not empty exactly when the type is `TRANSPORT`.
    const std::vector<VMapsMLPTTransport::SharedPtr> transports;
    const std::string humanDescription;
};

class VMapsMLPTStopMetaData : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLPTStopMetaData>;

    VMapsMLPTStopMetaData(std::string id, std::string name)
        : VMapsMLMetaData(VMapsMLMetaDataType::STOP)
        , id(std::move(id))
        , name(std::move(name))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    const std::string id;
    const std::string name;
};

} // namespace Orvik
