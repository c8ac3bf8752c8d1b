#include "common/src/jams/JamsStyles.h"

#include "common/src/jams/JamsRequest.h"
#include "common/src/util/Logger.h"

void JamsStyles::init(bool hd)
{
    hd_ = hd;
    loaded_ = false;
    table_.reset();
    retryTimer_.cancel();
    request_.cancel();
    backoff_.onSuccess();
    request();
}

void JamsStyles::request()
{
    request_.submit(vboost::make_shared<Network::Requests::JamsStylesRequest>(
        hd_, [this](const std::optional<IO::Bytes>& body) { onRequestCompleted(body); }));
}

/// Must finish here: the network manager looks at the jams requests that wait for the styles right afterwards.
void JamsStyles::onRequestCompleted(const std::optional<IO::Bytes>& body)
{
    request_.onFinished();
    if (!body) {
        retryLater();
        return;
    }
    table_ = JamsStyleTable::parse(*body);
    loaded_ = table_ != nullptr;
    if (!table_) {
        Logger::log(Logger::LEVEL_WARNING, "JamsStyles::onRequestCompleted()[not a styles document]");
        retryLater();
    }
}

/// A reply that the retry policy does not retry (a 404, a redirect elsewhere) would otherwise be asked for again at
/// once, as fast as the server answers.
void JamsStyles::retryLater()
{
    retryTimer_.start(Util::Timer::ONESHOT, backoff_.onFailure());
}
