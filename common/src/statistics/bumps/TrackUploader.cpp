/*
 * Wraps a track in a request and submits it to the network manager with a policy that limits the
 * retries by time. When the request is issued, the track becomes XML, is gzipped and goes out as a
 * form field, while the URL carries a checksum of the compressed bytes.
 */
#include "common/src/statistics/bumps/TrackUploader.h"

#include "common/src/io/Gzip.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Clock.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

namespace Bumps {
namespace {

// Takes microseconds and appends the milliseconds, cut and not rounded: 1234567 gives second 1 and
// ".234". Flooring keeps the fraction positive before the epoch too: -1 gives second -1 and
// ".999".
std::string formatTime(KDtimeVRL time)
{
    using namespace std::chrono;
    const microseconds exact(time);
    const auto whole = floor<seconds>(exact);
    return Util::formatDateTime(whole.count(), Util::DateTimeFormat::COMPACT, false) +
           Text::format(".%03d", static_cast<int>(floor<milliseconds>(exact - whole).count()));
}

} // namespace

TrackUploadRequest::TrackUploadRequest(Track track, std::string uuid, std::string url)
    : track_(std::move(track))
    , uuid_(std::move(uuid))
    , url_(std::move(url))
{
    kdTimeVRL(&sendTime_);
}

vboost::shared_ptr<Network::HttpRequest> TrackUploadRequest::issueRequest() const
{
    const IO::Bytes body = IO::Zip::gzip(IO::asBytes(serializeTrack(track_)));
    Network::HttpRequest::MultipartBuilder form;
    form.addField("data", IO::asText(body), /*gzip=*/true);
    return Network::HttpRequest::post(buildUrl(Util::ProtoCRC::calcBufferCRC(IO::asText(body), uuid_)), form);
}

std::string TrackUploadRequest::serializeTrack(const Track& track)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<roughness-collect>";
    for (size_t i = 0; i < track.size(); ++i) {
        const auto& [x, y, z, latitude, longitude, speed, time] = track[i];
        // Looks just one reading ahead, which relies on equal times being neighbours. Of the times
        // 5, 5, 7 the second and third readings are written.
        if (i + 1 < track.size() && track[i + 1].time == time)
            continue;
        text += Text::format(R"(<p ll="%.6f %.6f" s="%.6f" a="%.4f %.4f %.4f" t="%s" />)", latitude, longitude, speed,
                             x, y, z, formatTime(time).c_str());
    }
    return text + "</roughness-collect>";
}

std::string TrackUploadRequest::buildUrl(uint32_t packetId) const
{
    UrlBuilder url(url_);
    url.addStringParam("uuid", Util::UrlCoder::urlEncodeString(uuid_));
    url.addUIntParam("packetid", packetId);
    url.addStringParam("sendtime", formatTime(sendTime_));
    url.addIntParam("gzip", 1);
    return url.buildString();
}

TrackUploaderRetryPolicy::TrackUploaderRetryPolicy(KDtime deadline)
    : NetworkTaskBasicRetryPolicy(DEFAULT_DELAY_MS, ENDLESS_RETRIES)
    , deadline_(deadline)
{}

bool TrackUploaderRetryPolicy::isNeedRetry() const
{
    // The base class is given endless retries, so the number of attempts sets no limit and the
    // deadline does.
    return isRetryCondition() && kdTime() < deadline_;
}

void TrackUploader::sendTrack(Track track) const
{
    if (track.empty())
        return;
    // The request owns copies of `uuid` and `url`, so it does not depend on this object
    // afterwards. With the default `errorTimeout` of zero the deadline is reached at once, and no
    // retry follows.
    Network::NetworkManager::getInstance()->submit(
        vboost::make_shared<TrackUploadRequest>(std::move(track), uuid, url),
        vboost::make_shared<TrackUploaderRetryPolicy>(kdTime() + errorTimeout.count()));
}

} // namespace Bumps
