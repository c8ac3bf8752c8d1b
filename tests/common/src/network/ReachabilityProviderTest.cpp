/*
 * Drives a ReachabilityProvider through enabling, pausing, resuming and disabling against a
 * scripted phone, and checks which network changes reach its callback. The fixture's connect()
 * runs the pending events before it returns, so whatever a change causes is already in heard at
 * the next statement. The status getter is checked separately, since it must be right even when
 * nothing was announced.
 */
#include "common/src/network/ReachabilityProvider.h"

#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"

#include <gmock/gmock.h>

#include <optional>

namespace Network {
namespace {

namespace Phone = Testing::ScriptedPhone;
using Phone::Network::MOBILE;
using Phone::Network::NONE;
using Phone::Network::WIFI;
using testing::ElementsAre;

/// Statuses in the order of the phone's networks.
constexpr int NOT_REACHABLE = 0;
constexpr int ON_WIFI = 1;
constexpr int ON_MOBILE = 2;

class ReachabilityProviderTest : public Testing::HostTest {
protected:
    void connect(Phone::Network network)
    {
        Phone::connect(network);
        runPending();
    }

    void onChanged(int status) { heard.push_back(status); }

    std::vector<int> heard;
    std::recursive_mutex mutex;
    // Declared last and so destroyed first, because its callback writes to heard.
    std::optional<ReachabilityProvider> provider{std::in_place,
                                                 vboost::bind<&ReachabilityProviderTest::onChanged>(this), mutex};
};

TEST_F(ReachabilityProviderTest, EachChangeIsHeardOnceAndOneDuringAPauseAtResume)
{
    connect(NONE);
    provider->enable();
    EXPECT_EQ(provider->getNetworkReachabilityStatus(), NOT_REACHABLE) << "asked while paused";
    provider->onResumed();

    connect(MOBILE);
    connect(MOBILE);
    provider->onPaused();
    // Three changes during the pause leave a single entry, the network in place at resume.
    connect(WIFI);
    connect(NONE);
    connect(WIFI);
    EXPECT_EQ(provider->getNetworkReachabilityStatus(), ON_WIFI);
    provider->onResumed();
    EXPECT_THAT(heard, ElementsAre(NOT_REACHABLE, ON_MOBILE, ON_WIFI));
}

TEST_F(ReachabilityProviderTest, ListensOnlyWhileEnabledAndResumed)
{
    provider->onResumed();
    connect(MOBILE);
    provider->enable();
    connect(MOBILE);
    EXPECT_THAT(heard, ElementsAre()) << "enabling reads the status silently";

    // Taken while enabled. The later enable() registers a listener again, so the count ends one
    // lower only if the destructor releases it.
    const int references = globalReferenceCount();
    provider->disable();
    connect(NONE);
    provider->enable();
    EXPECT_EQ(provider->getNetworkReachabilityStatus(), NOT_REACHABLE);
    provider.reset();
    EXPECT_EQ(globalReferenceCount(), references - 1) << "the platform's listener is gone";
    connect(WIFI);
    EXPECT_THAT(heard, ElementsAre());
}

} // namespace
} // namespace Network
