#pragma once

#include "common/src/network/ServiceTask.h"
#include "common/src/startup/StartupListener.h"

#include <memory>

namespace Startup {

/// Asks the start-up host for the configuration. Reports only a reply that has a "startup" root; any other ending is
/// silent.
class StartupRequest final : public Network::SimpleRequest {
public:
    using Done = std::function<void(const TiXmlDocument&)>;

    StartupRequest(Params params, Done done);
    ~StartupRequest() override;

    /// A real reply has a few kilobytes.
    static constexpr Pal::SizeCap REPLY_CAP{"start-up reply", Pal::MIB};

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }
    void onFinished(int status) override;

private:
    bool parse(const std::vector<unsigned char>& body) override;

    Params params_;
    Done done_;
    std::unique_ptr<TiXmlDocument> document_;
};

} // namespace Startup
