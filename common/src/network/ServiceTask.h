#pragma once

#include "common/src/network/NetworkTask.h"
#include "common/src/network/StartupData.h"

namespace Network {

/// A task for a host that the start-up reply names: it is held back until that reply has come.
class ServiceTask : public NetworkTask {
public:
    [[nodiscard]] bool isReadyToPerform() const override { return startupData().isLoaded(); }

protected:
    [[nodiscard]] static const Startup::StartupData& startupData() { return *Startup::StartupData::getInstance(); }
};

/// A service task whose whole body is parsed at once. The derived class adds issueRequest(), parse() and an
/// onFinished() that asks succeeded().
class SimpleRequest : public ServiceTask {
public:
    void onBytesReceived(const std::vector<unsigned char>& body) final { responseParsed_ = parse(body); }
    void onRetried() override { responseParsed_ = false; }

protected:
    /// Called once for each attempt that had a body; replaces whatever an earlier call left.
    virtual bool parse(const std::vector<unsigned char>& body) = 0;

    /// Whether the last attempt ran to its end and brought a body that parsed.
    [[nodiscard]] bool succeeded(int status) const { return responseParsed_ && isSuccess(status); }
};

} // namespace Network
