/*
 * Sends a gzipped XML list of tiles as a multipart form and hands each tile out when its part of
 * the reply is in. Bytes go from `onBytesReceived` into `reply_`, and `handOut` asks it for each
 * tile still open; `onFinished` runs the same loop with one fixed code for the rest. A tile's
 * place in `tiles_` ties this together: the list is sent in that order, and the reply and
 * `delivered_` are looked up by the same index.
 */
#include "common/src/tiles/TilesRequest.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/util/Logger.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

#include <algorithm>

namespace Network::Requests {

namespace {

using Orvik::Manager::InternalTileRequest;
using Orvik::Manager::TileStatus;

constexpr int PROTOCOL_VERSION = 2;

bool isConditional(const InternalTileRequest& tile)
{
    return !tile.checksum.empty();
}

// Two hex digits a byte: the bytes 10 and 255 give `0aff`. The leading space lets it follow the
// attribute before it.
std::string checksumAttribute(const InternalTileRequest& tile)
{
    if (!isConditional(tile))
        return {};
    std::string hex;
    for (const uint8_t byte : tile.checksum)
        hex += Text::format("%02x", byte);
    return " checksum=\"" + hex + '"';
}

std::string tileElement(const InternalTileRequest& tile)
{
    const Startup::LayerData layer = tile.id.getLayerData();
    return Text::format("  <tile x=\"%d\" y=\"%d\" zoom=\"%d\" layer=\"%s\" size=\"1\" ver=\"%d\"%s/>\n", tile.id.x,
                        tile.id.y, tile.id.zoom, Util::XmlUtils::escape(layer.requestName).c_str(), layer.version,
                        checksumAttribute(tile).c_str());
}

// A 304 counts only for a tile that sent a checksum. Every other code but 404 ends as a failure,
// also a 200 whose blob did not pass the header check.
TileStatus mapCode(int code, const InternalTileRequest& tile)
{
    if (code == HTTP_NOT_MODIFIED && isConditional(tile))
        return TileStatus::NOT_MODIFIED;
    return code == HTTP_NOT_FOUND ? TileStatus::NOT_FOUND : TileStatus::FAILED;
}

void apply(const TilesReply::Answer& answer, InternalTileRequest& tile)
{
    if (Orvik::TileHeader::check(Orvik::TileHeader::of(answer.blob))) {
        tile.result = vboost::make_shared<Orvik::Manager::InternalResultImpl>(answer.blob);
        tile.status = TileStatus::FOUND;
    } else {
        tile.status = mapCode(answer.code, tile);
    }
}

} // namespace

TilesRequest::TilesRequest(Tiles tiles, int scale, std::string lang, ReadyCallback onReady)
    : tiles_(std::move(tiles))
    , delivered_(tiles_.size())
    , scale_(scale)
    , lang_(std::move(lang))
    , onReady_(std::move(onReady))
{}

vboost::shared_ptr<HttpRequest> TilesRequest::issueRequest() const
{
    const std::string uuid = startupData().getUuid();

    // The server takes the device's locale and a factor in the URL, but the map's language and percent in the form.
    UrlBuilder url(startupData().getHost(Startup::StartupData::HOST_TILES));
    url.setAdditionPath("printer");
    url.addStringParam("uuid", startupData().getEncodedUuid());
    url.addStringParam("lang", startupData().getLang());
    url.addIntParam("protocol_ver", PROTOCOL_VERSION);
    url.addFloatParam("scalefactor", static_cast<float>(scale_) / Orvik::NORMAL_TILE_SCALE, 2);

    const IO::Bytes list = IO::Zip::gzip(IO::asBytes(createTilesXmlRequest()));
    HttpRequest::MultipartBuilder form;
    form.addField("uuid", uuid);
    form.addField("lang", lang_);
    // The CRC is taken over the compressed list, together with the uuid, so compressing comes
    // first.
    form.addField("packetid", std::to_string(Util::ProtoCRC::calcBufferCRC(IO::asText(list), uuid)));
    form.addField("protocol_ver", std::to_string(PROTOCOL_VERSION));
    form.addField("scalefactor", std::to_string(scale_));
    form.addField("gzip", "1");
    form.addField("tiles", IO::asText(list), /*gzip=*/true);
    return HttpRequest::post(url.buildString(), form);
}

std::string TilesRequest::createTilesXmlRequest() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<tiles>\n";
    for (const auto& tile : tiles_)
        xml += tileElement(*tile);
    return xml + "</tiles>\n";
}

template <class AnswerOf>
void TilesRequest::handOut(AnswerOf answerOf)
{
    Tiles done;
    for (size_t index = 0; index < tiles_.size(); ++index) {
        if (delivered_[index])
            continue;
        if (const std::optional<TilesReply::Answer> answer = answerOf(index)) {
            apply(*answer, *tiles_[index]);
            // Marked before the callback runs, and kept by `onRetried`, which resets only
            // `reply_`: a tile handed out before a retry is not handed out again.
            delivered_[index] = true;
            done.push_back(tiles_[index]);
        }
    }
    if (!done.empty())
        onReady_(done);
}

void TilesRequest::onBytesReceived(const std::vector<unsigned char>& bytes)
{
    reply_.append(bytes);
    handOut([this](size_t index) { return reply_.answerFor(index); });
}

void TilesRequest::onFinished(int code)
{
    const TilesReply::Answer answer{.code = codeForUnanswered(code), .blob = {}};
    handOut([&answer](size_t) { return answer; });
}

int TilesRequest::codeForUnanswered(int code) const
{
    // With a directory in, the code of the exchange no longer speaks for single tiles; 408 makes
    // `mapCode` report the rest as failed.
    if (reply_.hasDirectory())
        return HTTP_REQUEST_TIMEOUT;
    if (code == HTTP_OK) {
        Logger::log(Logger::LEVEL_INFO, "Bytes received: %zu", reply_.size());
        return HTTP_REQUEST_TIMEOUT;
    }
    const bool allConditional =
        std::all_of(tiles_.begin(), tiles_.end(), [](const auto& tile) { return isConditional(*tile); });
    // A 304 for two tiles of which one sent no checksum becomes 408, so both fail. Other codes
    // pass: a 404 for the whole exchange makes every open tile not found.
    return code == HTTP_NOT_MODIFIED && !allConditional ? HTTP_REQUEST_TIMEOUT : code;
}

} // namespace Network::Requests
