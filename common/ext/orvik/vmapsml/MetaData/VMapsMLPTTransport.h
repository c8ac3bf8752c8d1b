#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLColor.h"

#include <string_view>

namespace Orvik {

/// The numbers are stored in route files.
enum class VMapsMLPTTransportType : int32_t { UNDERGROUND, BUS, TROLLEYBUS, TRAMWAY, MINIBUS, UNKNOWN };

/// One line that serves a ride of a public-transport route.
class VMapsMLPTTransport {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLPTTransport>;

    VMapsMLPTTransport() = default;
    VMapsMLPTTransport(VMapsMLPTTransportType type, std::string id, std::string name, VMapsMLColor::SharedPtr color)
        : type(type)
        , id(std::move(id))
        , name(std::move(name))
        , color(std::move(color))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    /// An unknown word is a `VMapsMLInvalidFormatError`.
    static VMapsMLPTTransportType transportTypeForString(std::string_view word,
                                                         const VMapsMLErrorCollector::SharedPtr& errors);

    IO::OutputStream& writeToStream(IO::OutputStream& out) const;
    /// Checks nothing; a record that is cut short reads as zeros.
    IO::InputStream& readFromStream(IO::InputStream& in);

    VMapsMLPTTransportType type = VMapsMLPTTransportType::UNDERGROUND;
    std::string id;
    std::string name;
    /// Null when the line has none.
    VMapsMLColor::SharedPtr color;
};

} // namespace Orvik
