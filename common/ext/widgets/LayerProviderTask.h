#pragma once

#include "common/ext/orvik/vmapsml/VMapsML.h"
#include "common/ext/widgets/WidgetInfo.h"
#include "common/ext/widgets/WidgetProviderTask.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "pal/core/SizeCap.h"

namespace Widget {

/// Gets one layer: parses the package's own styles, opens or downloads the layer, parses it, has its styles resolved
/// and builds the result. The parses run on the worker, the rest on the main thread.
class LayerProviderTask : public WidgetProviderTask, public Orvik::VMapsMLResolveDelegate {
public:
    /// The markup of one layer, as served or as stored in a package, and again once unpacked. Real layers have at
    /// most a few megabytes.
    static constexpr Pal::SizeCap LAYER_CAP{"widget layer", 32 * Pal::MIB};

    LayerProviderTask(vboost::weak_ptr<WidgetProvider> provider, WidgetInfo info, LayerRequestActionInfo action,
                      uint32_t retryTimeoutSeconds);

    void start() override;

    void onStylesResolvingFinished(const vboost::shared_ptr<Context>& context,
                                   const Orvik::VMapsML::SharedPtr& document, bool synchronous,
                                   const Orvik::VMapsMLErrorCollector::SharedPtr& errors) override;

private:
    using Stream = vboost::shared_ptr<IO::InputStream>;

    void startParsingLocalStyles(const std::string& name);
    void requestLayerOrStartParsing(Orvik::StylesMap localStyles);
    void download(const std::string& url);
    void startParsingLayer(const Stream& stream);
    void reportLayer(const Orvik::VMapsML& document);
    void reportParseFailure();

    const WidgetInfo info_;
    const LayerRequestActionInfo action_;
    const uint32_t retryTimeoutSeconds_;
    const Orvik::VMapsMLErrorCollector::SharedPtr errors_ = vboost::make_shared<Orvik::VMapsMLErrorCollector>();
    Orvik::VMapsMLDelegate::SharedPtr delegate_;
    Network::NetworkTaskHolder download_;
};

} // namespace Widget
