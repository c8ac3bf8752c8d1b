#pragma once

#include "common/ext/widgets/WidgetConfig.h"

#include <optional>

class TiXmlDocument;

namespace Widget {

struct WidgetConfigParser {
    /// All or nothing: one broken record refuses the whole document, and the log says where.
    static std::optional<WidgetConfig> parseConfig(const TiXmlDocument& document, const WidgetInfo& info);
};

} // namespace Widget
