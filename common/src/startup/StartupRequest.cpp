#include "common/src/startup/StartupRequest.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Log.h"

#include <tinyxml.h>

namespace Startup {

StartupRequest::StartupRequest(Params params, Done done) : params_(std::move(params)), done_(std::move(done)) {}

StartupRequest::~StartupRequest() = default;

vboost::shared_ptr<Network::HttpRequest> StartupRequest::issueRequest() const
{
    UrlBuilder url(startupData().getHost(StartupData::HOST_STARTUP));
    url.setAdditionPath(StartupData::REQUEST_PATH);
    url.addStringParam("uuid", startupData().getEncodedUuid());
    url.addStringParam("lang", startupData().getLang());
    for (const auto& [name, value] : params_) {
        kdLogFormatMessage("StartupRequest: param[%s] == %s", name.c_str(), value.c_str());
        url.addStringParam(Util::UrlCoder::urlEncodeString(name), Util::UrlCoder::urlEncodeString(value));
    }
    url.addIntParam("utf", 1);
    return Network::HttpRequest::get(url.buildString());
}

bool StartupRequest::parse(const std::vector<unsigned char>& body)
{
    document_ = std::make_unique<TiXmlDocument>();
    return Util::XmlUtils::load(IO::asText(body), *document_) && Util::XmlUtils::child(document_.get(), "startup");
}

void StartupRequest::onFinished(int status)
{
    if (succeeded(status))
        done_(*document_);
}

} // namespace Startup
