#pragma once

#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"

namespace Orvik {

/// Java relies on these numbers, which differ from those of `VMapsMLPTTransportType`.
enum class VehicleType : int32_t { BUS, TROLLEYBUS, TRAMWAY, MINIBUS, TAXI };

/// The metadata of a layer of live vehicles: on the collection its timing, on each object the vehicle. The half that
/// an element does not give is zero.
class VMapsMLPublicTransporLayerMetaData : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLPublicTransporLayerMetaData>;

    struct Timing {
        uint32_t nextUpdate = 0;
        uint32_t transportExpireIn = 0;
        uint32_t retryTimeout = 0;
    };

    struct Vehicle {
        VehicleType vehicleType = VehicleType::BUS;
        uint32_t direction = 0;
        uint32_t speed = 0;
        std::string route;
        std::string routeName;
    };

    VMapsMLPublicTransporLayerMetaData(Timing timing, Vehicle vehicle)
        : VMapsMLMetaData(VMapsMLMetaDataType::PUBLIC_TRANSPORT_LAYER)
        , timing(timing)
        , vehicle(std::move(vehicle))
    {}

    /// Reads the timing if the element has a "meta" child, else the vehicle.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    const Timing timing;
    const Vehicle vehicle;
};

} // namespace Orvik
