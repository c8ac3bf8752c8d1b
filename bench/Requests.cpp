/*
 * Times many small requests, sent all at once through the manager or chained over four lanes of
 * plain connections, until the last has been answered. Each run puts a Tally on its stack, the
 * callbacks of both sides raise its answered count, and the host runs until that count equals
 * requests. A failed request does not raise the count, so main throws when the wait gives up.
 */
#include "bench/Ratio.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/network/NetworkTask.h"
#include "pal/http/HttpConnection.h"
#include "tests/support/Host.h"
#include "tests/support/Service.h"

#include <tuple>

// A thousand small requests through the network manager, and ten thousand, against the same requests on bare
// connections, four at a time.

namespace {

using namespace Network;

constexpr int AT_A_TIME = 4;

struct Tally {
    std::string url;
    int requests = 0;
    int started = 0;
    int answered = 0;
};

class Task final : public NetworkTask {
public:
    // Keeps a reference, so the Tally has to outlive every submitted task.
    explicit Task(Tally& tally) : tally_(tally) {}

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] vboost::shared_ptr<HttpRequest> issueRequest() const override { return HttpRequest::get(tally_.url); }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return {"probe reply", Pal::MIB}; }
    void onBytesReceived(const std::vector<unsigned char>&) override {}
    void onFinished(int status) override { tally_.answered += status == HTTP_OK; }

private:
    Tally& tally_;
};

/// Starts the next request as soon as its last one has finished.
class Lane {
public:
    void start(Tally& tally)
    {
        tally_ = &tally;
        // The count goes up even when nothing is left to start. With 1000 requests and 4 lanes,
        // start() is called 4 + 1000 times; the calls that see 0 to 999 connect, and the last four
        // return.
        if (tally.started++ >= tally.requests)
            return;
        connection_ = vboost::make_shared<HttpConnection>(HttpRequest::get(tally.url),
                                                          vboost::weak_ptr<NetworkSpeedCollector>(), 0);
        connection_->setOnBodyDataReceivedCallback({}, true);
        // Binds the bare address of the lane, so a Lane must not move or die while its connection
        // runs.
        connection_->setOnFinishedCallback(vboost::bind<&Lane::onFinished>(this));
        connection_->start();
    }

private:
    void onFinished(vboost::shared_ptr<HttpConnection>, int status)
    {
        // Success arrives here as 0, where Task compares with HTTP_OK.
        tally_->answered += status == 0;
        start(*tally_);
    }

    Tally* tally_ = nullptr;
    vboost::shared_ptr<HttpConnection> connection_;
};

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    Testing::Service service;
    service.answer("small", std::string(200, 'x'));
    NetworkManager& manager = *NetworkManager::getInstance();

    const auto runUntilAnswered = [&](const Tally& tally) {
        if (!host.runUntil([&] { return tally.answered == tally.requests; }))
            throw std::runtime_error("requests failed");
    };
    for (const auto& [name, requests, rounds] : {std::tuple{"requests", 1000, 25}, {"requests-tenfold", 10'000, 5}}) {
        const auto managed = [&] {
            Tally tally{service.url("small"), requests};
            for (int i = 0; i < requests; ++i)
                manager.submit(vboost::make_shared<Task>(tally));
            runUntilAnswered(tally);
        };
        const auto bare = [&] {
            Tally tally{service.url("small"), requests};
            std::array<Lane, AT_A_TIME> lanes;
            for (Lane& lane : lanes)
                lane.start(tally);
            runUntilAnswered(tally);
        };
        // An untimed run, so that what the manager sets up on first use stays out of the ratio.
        managed();
        Bench::report(name, Bench::ratioOf(managed, bare, rounds), 1.2);
    }
}
