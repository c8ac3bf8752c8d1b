#pragma once

#include "common/src/network/NetworkTask.h"
#include "offline/AbstractConfig.h"
#include "offline/Hierarchy.h"

#include <functional>

namespace CacheDownload {

/// The numbers cross JNI.
enum class MapListStatus : int32_t { UPDATED, UNCHANGED, FAILED };

/// Fetches the list of available maps, unless it has not changed since `lastModified`.
class MapListRequest final : public Network::NetworkTask {
public:
    struct Response {
        MapListStatus status = MapListStatus::FAILED;
        Hierarchy::MapList list;
        std::string lastModified; ///< The reply's, whatever its status; empty when it had none.
    };

    MapListRequest(vboost::shared_ptr<AbstractConfig> config, std::string lastModified,
                   std::function<void(Response)> onReady);

    /// Plain or gzip. Nothing unless the body is a "maplist" document.
    static std::optional<Hierarchy::MapList> parse(IO::ByteSpan body);

    [[nodiscard]] bool isReadyToPerform() const override { return config_->isValid(); }
    /// Every offline map there is, packed or not: a real list has some hundreds of kilobytes.
    static constexpr Pal::SizeCap REPLY_CAP{"map list reply", 16 * Pal::MIB};

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_TOP; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onResponseRecieved(vboost::shared_ptr<Network::HttpResponse> response) override;
    void onBytesReceived(const std::vector<unsigned char>& bytes) override { body_ = bytes; }
    void onFinished(int status) override;

private:
    vboost::shared_ptr<AbstractConfig> config_;
    std::string knownDate_;
    std::function<void(Response)> onReady_;
    std::string replyDate_;
    IO::Bytes body_;
};

} // namespace CacheDownload
