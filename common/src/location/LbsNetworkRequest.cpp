/*
 * Gathers three radio readings into the query string of one HTTP request and reduces the reply to
 * a Response. `submit` starts the readings; each one's handler appends its part to `parameters_`
 * and counts down, and whichever comes last sends the task. The reply then goes through
 * `parseReply` to the callback. The string, the count and the callback belong to one cycle at a
 * time, so a new cycle first cancels the old.
 */
#include "common/src/location/LbsNetworkRequest.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/network/ServiceTask.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace Wireless {
namespace {

namespace Xml = Util::XmlUtils;
using Response = LbsNetworkRequest::Response;
using Util::UrlCoder::urlEncodeString;

// Must equal the number of readings that `submit` starts. If it were higher the request would
// never be sent, and if lower it would leave before the last reading.
constexpr int READINGS = 3;
constexpr float WORST_ACCURACY_METRES = 1e9F;

class LbsNetworkRequestInternal final : public Network::ServiceTask {
public:
    using Completion = vboost::callback<void(IO::ByteSpan, int)>;

    LbsNetworkRequestInternal(std::string parameters, Completion completion)
        : parameters_(std::move(parameters))
        , completion_(completion)
    {}

    /// A real reply is one position, in well under a kilobyte.
    static constexpr Pal::SizeCap REPLY_CAP{"positioning reply", Pal::MIB};

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override
    {
        // The parameters are appended as they stand, so each part has to bring its own leading "&"
        // and be encoded already.
        return Network::HttpRequest::get(startupData().getHost(Startup::StartupData::HOST_CELLID) +
                                         "cellid_location/?uuid=" + startupData().getEncodedUuid() + parameters_);
    }

    void onBytesReceived(const IO::Bytes& body) override { body_ = body; }
    // Drops what an earlier attempt received, so that it cannot be taken for the reply to the new
    // one.
    void onRetried() override { body_.clear(); }
    // The body moves into a temporary that lives until the completion returns. The span is
    // therefore valid during that call, whatever happens to this task, but must not be kept after
    // it.
    void onFinished(int status) override { completion_(std::exchange(body_, {}), status); }

private:
    std::string parameters_;
    Completion completion_;
    IO::Bytes body_;
};

/// The service states the accuracy, or names a neighbouring latitude or longitude whose distance is the accuracy.
std::optional<float> readAccuracy(const TiXmlElement* coordinates, float latitude, float longitude)
{
    if (const auto stated = Xml::findFloatAttr(coordinates, "accuracy"))
        return stated;

    // The nearer neighbour wins: 300 m to the one in latitude and 200 m to the one in longitude
    // give 200. With neither, the accuracy stays unknown.
    std::optional<float> accuracy;
    const auto narrowTo = [&](float otherLatitude, float otherLongitude) {
        accuracy = std::min(accuracy.value_or(WORST_ACCURACY_METRES),
                            CoordConversion::getDistance(latitude, longitude, otherLatitude, otherLongitude));
    };
    if (const auto neighbour = Xml::findFloatAttr(coordinates, "nlatitude"))
        narrowTo(*neighbour, longitude);
    if (const auto neighbour = Xml::findFloatAttr(coordinates, "nlongitude"))
        narrowTo(latitude, *neighbour);
    return accuracy;
}

Response readPosition(const TiXmlElement* coordinates)
{
    const auto latitude = Xml::findFloatAttr(coordinates, "latitude");
    const auto longitude = Xml::findFloatAttr(coordinates, "longitude");
    if (!latitude || !longitude)
        return {};
    const auto accuracy = readAccuracy(coordinates, *latitude, *longitude);
    // A position of unknown accuracy keeps its coordinates but still carries an error, so a caller
    // has to look at `error` first.
    return {accuracy ? 0 : Response::NO_POSITION, *latitude, *longitude, accuracy.value_or(WORST_ACCURACY_METRES)};
}

// A code of 0 would read as success, so it becomes NO_POSITION.
Response failure(int code)
{
    return {.error = code != 0 ? code : Response::NO_POSITION};
}

} // namespace

void LbsNetworkRequest::submit(Callback callback)
{
    // Without this, a late reading of the previous cycle would count towards the new one.
    cancel();
    callback_ = std::move(callback);
    parameters_.clear();
    pendingReadings_ = READINGS;
    wifiScan_.start(vboost::bind<&LbsNetworkRequest::onWifiScanCompleted>(this));
    networkInfo_.start(vboost::bind<&LbsNetworkRequest::onTelephonyNetworkInfoRequestCompleted>(this));
    signalStrength_.start(vboost::bind<&LbsNetworkRequest::onTelephonySignalStrengthRequestCompleted>(this));
}

void LbsNetworkRequest::cancel()
{
    wifiScan_.cancel();
    networkInfo_.cancel();
    signalStrength_.cancel();
    task_.cancel();
}

Response LbsNetworkRequest::parseReply(IO::ByteSpan body, int status)
{
    // Tested before the status, so a 404 without a body is reported as NO_POSITION and not as 404.
    if (body.empty())
        return {};
    if (status != Network::HTTP_OK)
        return failure(status);

    TiXmlDocument document;
    if (!Xml::load(IO::asText(body), document))
        return failure(document.ErrorId());
    if (const TiXmlElement* location = Xml::child(&document, "location"))
        return readPosition(Xml::child(location, "coordinates"));
    return failure(Xml::getIntAttr(Xml::child(&document, "error"), "code", 0));
}

void LbsNetworkRequest::onWifiScanCompleted(const WifiScanResults& accessPoints)
{
    // The first access point takes the parameter name and the later ones a comma: a at -60 and b
    // at -70 give "&wifinetworks=a:-60,b:-70". An empty scan adds nothing, but still counts as a
    // reading.
    const char* separator = "&wifinetworks=";
    for (const auto& point : accessPoints) {
        parameters_ += std::exchange(separator, ",") + urlEncodeString(point->getBssid()) + ':' +
                       std::to_string(point->getSignalStrength());
    }
    submitIfNeed();
}

void LbsNetworkRequest::onTelephonyNetworkInfoRequestCompleted(const TelephonyNetworkInfo::SharedPtr& cell)
{
    if (cell->isValid()) {
        parameters_ += Text::format("&lac=%u&cellid=%u&operatorid=%s&countrycode=%s", cell->getLocationAreaCode(),
                                    cell->getCellID(), urlEncodeString(cell->getOperatorId()).c_str(),
                                    urlEncodeString(cell->getCountryCode()).c_str());
    }
    submitIfNeed();
}

void LbsNetworkRequest::onTelephonySignalStrengthRequestCompleted(bool valid, int strength)
{
    if (valid)
        parameters_ += "&signalstrength=" + std::to_string(strength);
    submitIfNeed();
}

void LbsNetworkRequest::submitIfNeed()
{
    // Readings that were empty or invalid count too, so the request goes out even if none had
    // anything to add.
    if (--pendingReadings_ == 0) {
        task_.submit(vboost::make_shared<LbsNetworkRequestInternal>(
            parameters_, vboost::bind<&LbsNetworkRequest::onLbsNetworkRequestCompeted>(this)));
    }
}

void LbsNetworkRequest::onLbsNetworkRequestCompeted(IO::ByteSpan body, int status)
{
    task_.onFinished();
    // The callback is taken out of the member before it runs, so it may submit again or destroy
    // this object; no member is touched afterwards.
    std::exchange(callback_, {})(parseReply(body, status));
}

} // namespace Wireless
