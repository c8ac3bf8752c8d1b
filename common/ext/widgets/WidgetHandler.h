#pragma once

#include <vector>

namespace Widget {

struct LayerRequestActionInfo;
struct WidgetConfig;
struct WidgetDescription;
struct WidgetLayer;
struct WidgetPublicTransportLayer;

/// Gets one call for each request to a `WidgetProvider`, on the main thread. From there it may make further requests,
/// cancel, or release the provider.
class WidgetHandler {
public:
    virtual ~WidgetHandler() = default;

    virtual void onLayerObtained(const WidgetLayer& layer, const LayerRequestActionInfo& action) = 0;
    virtual void onPublicTransportLayerObtained(const WidgetPublicTransportLayer& layer,
                                                const LayerRequestActionInfo& action) = 0;
    virtual void onConfigObtained(const WidgetConfig& config) = 0;
    virtual void onDescriptionObtained(const WidgetDescription& description) = 0;
    virtual void onDescriptionsObtained(const std::vector<WidgetDescription>& descriptions) = 0;
    virtual void onCustomDescriptionsObtained(const std::vector<WidgetDescription>& descriptions) = 0;

    /// The reason is in the log.
    virtual void onError() = 0;
};

} // namespace Widget
