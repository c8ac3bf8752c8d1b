#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/network/NetworkTask.h"
#include "dictova/Recognition.h"
#include "dictova/Settings.h"
#include "dictova/sound/SoundData.h"

#include <functional>
#include <optional>

namespace Dictova {

/// Carries one utterance to the recognition gateway: whole, or streamed while it is spoken. The hypotheses come back
/// in a header; the status and the body of the reply decide nothing. See docs/formats/speech.md.
/// The owner fills the public fields before it submits the request.
class RecognizeRequest final : public Network::NetworkTask {
public:
    /// Keeps what it needs of both settings, so it may outlive them.
    RecognizeRequest(const DictovaSettings& sdkSettings, RecognizerSettings recognizerSettings);

    /// The value of the results header; null when it is not XML.
    [[nodiscard]] static RecognitionResultsPtr parseResults(std::string_view base64);

    /// A few ranked phrases.
    static constexpr Pal::SizeCap REPLY_CAP{"recognition reply", Pal::MIB};

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onResponseRecieved(vboost::shared_ptr<Network::HttpResponse> response) override;
    void onBytesReceived(const IO::Bytes&) override {}
    void onFinished(int status) override;

    // The body of a streamed request, in this order, once it is submitted.
    void writeBodyStart();
    void write(IO::ByteSpan bytes);
    void close();

    /// Makes the request a streamed one, with sound of this format.
    std::optional<Sound::SoundDataInfo> streamedFormat;

    /// The whole utterance, if any, of a request that is not streamed.
    Sound::SoundDataBuffer::SharedPtr audio;

    /// Before sending: another recognizer's hypotheses, for the gateway's log. They are replaced by the gateway's own.
    RecognitionResultsPtr results;
    std::string transcriptsSource;
    std::string defaultLanguage;

    /// Gets `results` at the end, which stay null if no reply carried any. It may release the request.
    std::function<void(const RecognitionResultsPtr&)> resultsCallback;

private:
    using Fields = std::vector<std::pair<const char*, std::string>>;

    [[nodiscard]] Fields parameters() const;
    [[nodiscard]] std::string urlOf(const char* path) const;
    [[nodiscard]] std::string transcripts() const;
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueWhole() const;
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueStreamed() const;

    const std::string url_;
    const std::string uuid_;
    const RecognizerSettings settings_;
    const Network::HttpRequest::MultipartBuilder framing_;
};

} // namespace Dictova
