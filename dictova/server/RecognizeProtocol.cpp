#include "dictova/server/RecognizeProtocol.h"

#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "dictova/server/ParallelEncoder.h"
#include "dictova/server/RecognizeRequest.h"
#include "dictova/sound/OggSpeexEncoder.h"
#include "pal/core/Log.h"

#include <utility>

namespace Dictova {
namespace {

using Network::NetworkManager;
using Sound::SoundDataBuffer;
using Sound::SoundDataInfo;

constexpr std::chrono::seconds RESPONSE_TIMEOUT{20};
constexpr int RETRY_DELAY_MS = 2000;
constexpr int RETRIES = 2;

class SimpleRecognizeProtocol final : public RecognizeProtocol {
public:
    using RecognizeProtocol::RecognizeProtocol;

private:
    void begin(const SoundDataInfo& format) override
    {
        pcmBuffer_.info = format;
        pcmBuffer_.info.samples = 0;
        if (auto speex = makeEncoder(format))
            encoder_.emplace(std::move(speex), vboost::bind<&SimpleRecognizeProtocol::makeHttpRequest>(this));
    }

    void append(const SoundDataBuffer::SharedPtr& block) override
    {
        if (encoder_)
            return encoder_->write(block);
        pcmBuffer_.data.insert(pcmBuffer_.data.end(), block->data.begin(), block->data.end());
        pcmBuffer_.info.samples += block->info.samples;
    }

    void finish() override
    {
        if (encoder_)
            encoder_->closeWrite();
        else
            makeHttpRequest(vboost::make_shared<SoundDataBuffer>(std::move(pcmBuffer_)));
    }

    void makeHttpRequest(SoundDataBuffer::SharedPtr utterance)
    {
        const auto request = makeRequest();
        request->audio = std::move(utterance);
        submit(request);
        startResponseTimer();
    }

    std::optional<ParallelEncoder> encoder_;
    SoundDataBuffer pcmBuffer_;
};

class ChunkedRecognizeProtocol final : public RecognizeProtocol {
public:
    using RecognizeProtocol::RecognizeProtocol;

private:
    void begin(const SoundDataInfo& format) override
    {
        request_ = makeRequest();
        SoundDataInfo& streamed = request_->streamedFormat.emplace(format);
        if (auto speex = makeEncoder(format)) {
            encoder_.emplace(std::move(speex), request_);
            streamed.encoding = SoundDataInfo::OGG_SPEEX;
        }
        submit(request_);
        request_->writeBodyStart();
    }

    void append(const SoundDataBuffer::SharedPtr& block) override
    {
        if (encoder_)
            encoder_->write(block);
        else
            request_->write(block->data);
    }

    void finish() override
    {
        if (encoder_)
            encoder_->closeWrite();
        else
            request_->close();
        startResponseTimer();
    }

    vboost::shared_ptr<RecognizeRequest> request_;
    std::optional<ParallelEncoder> encoder_;
};

} // namespace

vboost::shared_ptr<RecognizeProtocol> RecognizeProtocol::create(const Recognizer& recognizer, std::string_view name)
{
    if (name == CHUNKED)
        return vboost::make_shared<ChunkedRecognizeProtocol>(recognizer);
    if (name != SIMPLE)
        kdLogFormatMessage("RecognizeProtocol: unknown type %s", std::string(name).c_str());
    return vboost::make_shared<SimpleRecognizeProtocol>(recognizer);
}

RecognizeProtocol::RecognizeProtocol(const Recognizer& recognizer)
    : recognizer_(recognizer)
    , useSpeex_(recognizer.getSdkSettings().wantsSpeex(NetworkManager::getInstance()->getNetworkReachabilityStatus() ==
                                                       NetworkManager::REACHABLE_VIA_WIFI))
{}

void RecognizeProtocol::handle(const SoundDataBuffer::SharedPtr& block)
{
    const auto self = shared_from_this();
    if (!std::exchange(begun_, true))
        begin(block->info);
    append(block);
}

void RecognizeProtocol::sendRequest()
{
    if (std::exchange(requestSent_, true))
        return;

    // A listener that gives the recognition up lets the protocol go, and nothing must be sent then.
    const auto self = shared_from_this();
    listeners.notify(&RecognizeProtocolListener::onProtocolVoiceCaptured);
    if (self.use_count() == 1)
        return;

    if (begun_)
        return finish();
    requestSent_ = false;
    listeners.notify(&RecognizeProtocolListener::onProtocolError, SpeechError::ErrorAudio);
}

vboost::shared_ptr<Sound::Encoder> RecognizeProtocol::makeEncoder(const SoundDataInfo& format) const
{
    if (!useSpeex_)
        return nullptr;
    return vboost::make_shared<Sound::OggSpeexEncoder>(format, recognizer_.getSdkSettings().speexQuality);
}

vboost::shared_ptr<RecognizeRequest> RecognizeProtocol::makeRequest()
{
    auto request = vboost::make_shared<RecognizeRequest>(recognizer_.getSdkSettings(), recognizer_.getSettings());
    request->resultsCallback = vboost::bind<&RecognizeProtocol::onNetworkRequestFinished>(this);
    return request;
}

void RecognizeProtocol::submit(const vboost::shared_ptr<RecognizeRequest>& request)
{
    taskHolder_.submit(request, vboost::make_shared<Network::NetworkTaskBasicRetryPolicy>(RETRY_DELAY_MS, RETRIES));
}

void RecognizeProtocol::startResponseTimer()
{
    timer_.start(Util::Timer::ONESHOT, RESPONSE_TIMEOUT);
}

void RecognizeProtocol::onNetworkRequestFinished(const RecognitionResultsPtr& results)
{
    const auto self = shared_from_this();
    taskHolder_.onFinished();
    if (results)
        listeners.notify(&RecognizeProtocolListener::onProtocolResults, results);
    else
        listeners.notify(&RecognizeProtocolListener::onProtocolError, SpeechError::ErrorNetwork);
}

void RecognizeProtocol::onNetworkRequestTimeout()
{
    const auto self = shared_from_this();
    kdLogFormatMessage("Recognition request timeout");
    taskHolder_.cancel();
    listeners.notify(&RecognizeProtocolListener::onProtocolError, SpeechError::ErrorNetwork);
}

} // namespace Dictova
