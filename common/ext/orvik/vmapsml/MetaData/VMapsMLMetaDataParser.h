#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"

namespace Orvik {

/// Finds the parser of a mass-transit metadata element by its name. Any thread.
class VMapsMLMetaDataParser {
public:
    /// An unknown element is no error: it is named on standard output and gives null.
    static VMapsMLMetaData::SharedPtr createWithTag(const TiXmlElement* element,
                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                    const VMapsMLErrorCollector::SharedPtr& errors);
};

} // namespace Orvik
