#pragma once

#include "common/src/network/ServiceTask.h"
#include "common/src/tiles/TilesReply.h"

#include <functional>
#include <string>

namespace Network::Requests {

/// Downloads a few tiles in one exchange. Each tile is handed out exactly once, with its status and blob set:
/// as soon as its own bytes are complete, or else when the exchange ends.
class TilesRequest final : public ServiceTask {
public:
    using Tiles = Orvik::Manager::InternalTileRequests;
    /// Gets the tiles that are done, in request order; never none.
    using ReadyCallback = std::function<void(const Tiles&)>;

    TilesRequest(Tiles tiles, int scale, std::string lang, ReadyCallback onReady);

    /// A few tiles, each of some tens of kilobytes; the reply is kept whole until the exchange ends.
    static constexpr Pal::SizeCap REPLY_CAP{"tiles reply", 16 * Pal::MIB};

    [[nodiscard]] int getPriority() const override { return PRIORITY_LOW; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }
    [[nodiscard]] vboost::shared_ptr<HttpRequest> issueRequest() const override;
    [[nodiscard]] bool recieveResponseBodyByParts() const override { return true; }
    void onBytesReceived(const std::vector<unsigned char>& bytes) override;
    void onFinished(int code) override;
    void onRetried() override { reply_ = {}; }

    [[nodiscard]] std::string createTilesXmlRequest() const;

private:
    /// The code that an exchange which has ended gives to the tiles it did not answer.
    [[nodiscard]] int codeForUnanswered(int code) const;

    template <class AnswerOf>
    void handOut(AnswerOf answerOf);

    Tiles tiles_;
    std::vector<bool> delivered_;
    int scale_;
    std::string lang_;
    ReadyCallback onReady_;
    TilesReply reply_;
};

} // namespace Network::Requests
