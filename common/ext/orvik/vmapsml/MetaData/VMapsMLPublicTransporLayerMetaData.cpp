/*
 * Turns one metadata element into an object that holds either refresh timing or a vehicle. The
 * static factory picks the reader by the presence of a "meta" child, and the half that is not read
 * keeps its zero defaults. Values go into plain structs first, so the constant fields of the
 * object are set only after the chosen reader has succeeded.
 */
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPublicTransporLayerMetaData.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/EnumWords.h"

namespace Orvik {
namespace {

using Timing = VMapsMLPublicTransporLayerMetaData::Timing;
using Vehicle = VMapsMLPublicTransporLayerMetaData::Vehicle;
using Util::XmlUtils::getChildValueAsString;
using Util::XmlUtils::getChildValueAsUInt;

bool readTiming(const TiXmlElement* meta, Timing& timing)
{
    // The chain stops at the first value that cannot be read, and the caller then drops the whole
    // struct.
    return getChildValueAsUInt(meta, "next_update", timing.nextUpdate) &&
           getChildValueAsUInt(meta, "transport_expire_in", timing.transportExpireIn) &&
           getChildValueAsUInt(meta, "retry_timeout", timing.retryTimeout);
}

bool readVehicle(const TiXmlElement* element, Vehicle& vehicle)
{
    // The order is that of VehicleType: "tramway" at index 2 pairs with TRAMWAY, which is 2. A new
    // type needs the same place in both.
    static constexpr std::string_view TYPE_WORDS[] = {"bus", "trolleybus", "tramway", "minibus", "taxi"};

    std::string typeWord;
    getChildValueAsString(element, "vehicle_type", typeWord);
    const auto type = Util::enumForWord<VehicleType>(TYPE_WORDS, typeWord);
    if (!type)
        return false;
    vehicle.vehicleType = *type;
    // The result is ignored on purpose of acceptance: a vehicle without a direction still passes,
    // while one without a speed, route or route name does not.
    getChildValueAsUInt(element, "direction", vehicle.direction);
    return getChildValueAsUInt(element, "speed", vehicle.speed) &&
           getChildValueAsString(element, "route", vehicle.route) &&
           getChildValueAsString(element, "route_name", vehicle.routeName);
}

} // namespace

VMapsMLPublicTransporLayerMetaData::SharedPtr VMapsMLPublicTransporLayerMetaData::createWithTag(
    const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLStyles::SharedPtr& /*styles*/,
    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    if (tag.failed())
        return nullptr;

    Timing timing;
    Vehicle vehicle;
    const TiXmlElement* meta = tag.child("meta");
    if (!(meta ? readTiming(meta, timing) : readVehicle(element, vehicle)))
        return tag.fail<VMapsMLInvalidArgumentError>();
    return tag.make<VMapsMLPublicTransporLayerMetaData>(timing, std::move(vehicle));
}

} // namespace Orvik
