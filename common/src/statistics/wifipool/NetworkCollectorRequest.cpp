#include "common/src/statistics/wifipool/NetworkCollectorRequest.h"

#include "common/src/io/Gzip.h"
#include "pal/http/HttpRequest.h"

namespace Statistics {
namespace {

constexpr std::string_view SCRAMBLE_KEY = VORLAT_WIFI_POOL_KEY;
static_assert(!SCRAMBLE_KEY.empty());

IO::Bytes packData(IO::Bytes data)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] ^= static_cast<unsigned char>(SCRAMBLE_KEY[i % SCRAMBLE_KEY.size()]);
    return data;
}

} // namespace

NetworkCollectorRequest::NetworkCollectorRequest(std::string url, std::string_view xml, std::string lang)
    : url_(std::move(url))
    , body_(packData(IO::Zip::gzip(IO::asBytes(xml))))
    , lang_(std::move(lang))
{}

vboost::shared_ptr<Network::HttpRequest> NetworkCollectorRequest::issueRequest() const
{
    Network::HttpRequest::MultipartBuilder form;
    form.addField("data", IO::asText(body_), /*gzip=*/true);
    form.addField("lang", lang_);
    return Network::HttpRequest::post(url_, form);
}

} // namespace Statistics
