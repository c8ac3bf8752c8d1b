#include "common/ext/widgets/LayerProviderTask.h"

#include "common/ext/orvik/vmapsml/VMapsMLProcessor.h"
#include "common/ext/widgets/WidgetLayerParser.h"
#include "common/ext/widgets/WidgetPackage.h"
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"
#include "common/src/io/Gzip.h"
#include "common/src/io/XmlGuard.h"
#include "common/src/network/NetworkTask.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/util/Logger.h"
#include "pal/core/Arithmetic.h"

namespace Widget {
namespace {

using RetryPolicy = Network::NetworkTaskBasicRetryPolicy;

/// Hands over the body of the attempt that ran to its end; an empty one after any failure.
class LayerRequest : public Network::NetworkTask {
public:
    using Completion = std::function<void(IO::Bytes body)>;

    LayerRequest(std::string url, Completion completion) : url_(std::move(url)), completion_(std::move(completion)) {}

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override
    {
        return Network::HttpRequest::get(url_);
    }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return LayerProviderTask::LAYER_CAP; }

    void onBytesReceived(const IO::Bytes& bytes) override
    {
        if (bytes.empty())
            Logger::log(Logger::LEVEL_ERROR, "LayerRequest::onBytesReceived()[error]");
        body_ = bytes;
    }

    void onRetried() override { body_.clear(); }

    void onFinished(int status) override
    {
        if (!Network::isSuccess(status))
            body_.clear();
        if (body_.empty())
            Logger::log(Logger::LEVEL_ERROR, "LayerRequest::onFinished()[Error. errorCode: %d]", status);
        completion_(std::move(body_));
    }

private:
    std::string url_;
    Completion completion_;
    IO::Bytes body_;
};

/// Unpacks the markup where it is packed, and parses it where it lies. A stream that cannot be read or unpacked fails
/// as an empty document.
Orvik::VMapsML::SharedPtr parseLayer(IO::InputStream& stream, const Orvik::VMapsMLDelegate::SharedPtr& delegate,
                                     const Orvik::VMapsMLErrorCollector::SharedPtr& errors)
{
    // The guard's zero bytes go after the text that was read, into room that the read leaves for them, so that a
    // layer of megabytes is not copied once more only to be padded.
    std::optional<IO::Bytes> bytes = stream.readAll(Util::XmlGuard::PADDING_BYTES);
    if (!bytes)
        return Orvik::VMapsML::processVMapsML(Util::XmlGuard(""), delegate, errors);
    if (!IO::Zip::isGzip(*bytes)) {
        const size_t length = bytes->size();
        bytes->resize(length + Util::XmlGuard::PADDING_BYTES);
        return Orvik::VMapsML::processVMapsML(
            Util::XmlGuard::overPadded(IO::asText(IO::ByteSpan(*bytes).first(length))), delegate, errors);
    }
    const std::optional<IO::Zip::Unpacked> unpacked = IO::Zip::unpack(*bytes, LayerProviderTask::LAYER_CAP);
    return Orvik::VMapsML::processVMapsML(unpacked ? Util::XmlGuard::overPadded(unpacked->text()) : Util::XmlGuard(""),
                                          delegate, errors);
}

void logError(const char* place, const Orvik::VMapsMLErrorCollector& errors)
{
    if (const Orvik::VMapsMLError::SharedPtr& error = errors.getError()) {
        Logger::log(Logger::LEVEL_ERROR, "%s[Error description: %s; Full description: %s]", place,
                    error->getDescription().c_str(), error->getFullDescription().c_str());
    }
}

} // namespace

LayerProviderTask::LayerProviderTask(vboost::weak_ptr<WidgetProvider> provider, WidgetInfo info,
                                     LayerRequestActionInfo action, uint32_t retryTimeoutSeconds)
    : WidgetProviderTask(std::move(provider))
    , info_(std::move(info))
    , action_(std::move(action))
    , retryTimeoutSeconds_(retryTimeoutSeconds)
{}

void LayerProviderTask::start()
{
    const WidgetUrl styles(info_.localStylesUrl);
    if (styles.getType() == WidgetUrl::URL_TYPE_LOCAL) {
        startParsingLocalStyles(styles.getUrl());
    } else if (styles.getType() == WidgetUrl::URL_TYPE_BROKEN) {
        requestLayerOrStartParsing({});
    } else {
        Logger::log(Logger::LEVEL_ERROR, "http url is not applicable for local styles");
        reportError();
    }
}

void LayerProviderTask::startParsingLocalStyles(const std::string& name)
{
    const Stream stream = openWidgetFile(info_, name);
    if (!stream) {
        Logger::log(Logger::LEVEL_ERROR,
                    "WidgetProvider::startParsingLocalStyles()[Could not open local styles file: %s]", name.c_str());
        return reportError();
    }
    const auto parse = [stream, errors = errors_] {
        return vboost::make_shared<Orvik::VMapsMLProcessor>()->process(stream, errors);
    };
    runOnWorker(parse, [this](const Orvik::VMapsML::SharedPtr& document) {
        if (document)
            requestLayerOrStartParsing(*document->getStylesMap());
        else
            reportParseFailure();
    });
}

void LayerProviderTask::requestLayerOrStartParsing(Orvik::StylesMap localStyles)
{
    delegate_ = vboost::make_shared<WidgetVMapsMLDelegate>(std::move(localStyles), action_.layerKind);
    if (action_.url.getType() == WidgetUrl::URL_TYPE_HTTP)
        return download(action_.url.getUrl());
    if (action_.url.getType() == WidgetUrl::URL_TYPE_LOCAL) {
        if (const Stream stream = openWidgetFile(info_, action_.url.getUrl()))
            return startParsingLayer(stream);
        Logger::log(Logger::LEVEL_ERROR, "WidgetProvider::requestWidgetLayer()[Could not parse url]");
    }
    reportError();
}

void LayerProviderTask::download(const std::string& url)
{
    if (url.empty()) {
        Logger::log(Logger::LEVEL_ERROR, "WidgetProvider.requestLayerOrStartParsing()[URL_TYPE_HTTP. empty url. Looks "
                                         "like could not obtain url params]");
        return reportError();
    }

    const auto request = vboost::make_shared<LayerRequest>(url, [this](IO::Bytes body) {
        download_.onFinished();
        if (body.empty())
            reportError();
        else
            startParsingLayer(vboost::make_shared<IO::StdVectorInputStream<unsigned char>>(std::move(body)));
    });
    if (action_.layerKind == LayerKind::PUBLIC_TRANSPORT) {
        const std::chrono::milliseconds delay = std::chrono::seconds(retryTimeoutSeconds_);
        download_.submit(request,
                         vboost::make_shared<RetryPolicy>(RetryPolicy::delayFromServer(Pal::saturate(delay.count())),
                                                          RetryPolicy::ENDLESS_RETRIES));
    } else {
        download_.submit(request);
    }
}

void LayerProviderTask::startParsingLayer(const Stream& stream)
{
    const auto parse = [stream, delegate = delegate_, errors = errors_] {
        return parseLayer(*stream, delegate, errors);
    };
    runOnWorker(parse, [this](const Orvik::VMapsML::SharedPtr& document) {
        if (document)
            document->resolveStyles(vboost::static_pointer_cast<LayerProviderTask>(shared_from_this()), nullptr,
                                    delegate_, errors_);
        else
            reportParseFailure();
    });
}

void LayerProviderTask::onStylesResolvingFinished(const vboost::shared_ptr<Context>& /*context*/,
                                                  const Orvik::VMapsML::SharedPtr& document, bool /*synchronous*/,
                                                  const Orvik::VMapsMLErrorCollector::SharedPtr& errors)
{
    logError("RequestConfigTask::onStylesResolvingFinished()", *errors);
    if (errors->hasError())
        reportError();
    else
        reportLayer(*document);
}

void LayerProviderTask::reportLayer(const Orvik::VMapsML& document)
{
    if (action_.layerKind == LayerKind::ORDINARY) {
        if (const auto layer = WidgetLayerParser::parseLayer(document, info_))
            return report([&](WidgetHandler& handler) { handler.onLayerObtained(*layer, action_); });
    } else if (action_.layerKind == LayerKind::PUBLIC_TRANSPORT) {
        if (const auto layer = WidgetLayerParser::parsePublicTransportLayer(document, info_)) {
            return report([&](WidgetHandler& handler) { handler.onPublicTransportLayerObtained(*layer, action_); },
                          layer->timing.retryTimeout);
        }
    }
    reportError();
}

void LayerProviderTask::reportParseFailure()
{
    Logger::log(Logger::LEVEL_ERROR, "WidgetProvider::requestWidgetLayer()[Could not parse vmapsml layer file]");
    logError("WidgetProvider::requestWidgetLayer()", *errors_);
    reportError();
}

} // namespace Widget
