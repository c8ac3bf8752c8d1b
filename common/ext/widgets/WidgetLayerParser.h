#pragma once

#include "common/ext/widgets/WidgetLayer.h"

#include <optional>

namespace Widget {

/// Makes a layer of a document that was parsed with a `WidgetVMapsMLDelegate` of the matching kind. Only the points and
/// lines directly in its collection count; a document without a collection gives no layer.
struct WidgetLayerParser {
    static std::optional<WidgetLayer> parseLayer(const Orvik::VMapsML& document, const WidgetInfo& info);

    /// The collection must have metadata, and only points that have some are vehicles.
    static std::optional<WidgetPublicTransportLayer> parsePublicTransportLayer(const Orvik::VMapsML& document,
                                                                               const WidgetInfo& info);
};

} // namespace Widget
