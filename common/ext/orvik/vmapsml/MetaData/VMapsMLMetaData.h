#pragma once

#include "pal/vboost/vboost.h"

namespace Orvik {

enum class VMapsMLMetaDataType { RESPONSE_DESCRIPTION, PATH_DESCRIPTION, SEGMENT, STOP, LAYER, PUBLIC_TRANSPORT_LAYER };

/// What a delegate made of one `gml:metaDataProperty`. Never changed after the parse, so any thread may read it.
class VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLMetaData>;

    virtual ~VMapsMLMetaData() = default;

    const VMapsMLMetaDataType metaDataType;

protected:
    explicit VMapsMLMetaData(VMapsMLMetaDataType type) : metaDataType(type) {}
};

} // namespace Orvik
