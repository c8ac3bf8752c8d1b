/*
 * Checks how a positioning reply is turned into coordinates or an error, and how the requests for
 * cell, signal and Wi-Fi data answer their callbacks. The reply tests pass XML text and a status
 * straight to the parser. The request tests script the phone, start requests and move time on with
 * advance, so an answer or a time-out arrives at a known moment.
 */
#include "common/src/location/Wireless.h"

#include "common/src/location/LbsNetworkRequest.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"

#include <gmock/gmock.h>

namespace Wireless {
namespace {

using namespace std::chrono_literals;
namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;

using WirelessTest = Testing::HostTest;

LbsNetworkRequest::Response parse(std::string_view body, int status = 200)
{
    return LbsNetworkRequest::parseReply(IO::asBytes(body), status);
}

std::string located(const std::string& attributes)
{
    return "<location><coordinates " + attributes + "/></location>";
}

TEST(PositioningReply, TheAccuracyIsStatedOrTheNearerNeighbour)
{
    // A stated accuracy wins, even with a neighbour about 1 m away. Otherwise the distance to the
    // nearer neighbour counts: 0.01 degrees of latitude is about 1114 m, while 0.01 degrees of
    // longitude at latitude 60 is half that, about 558 m.
    const std::pair<const char*, float> cases[] = {
        {"accuracy='35.5' nlatitude='60.00001'", 35.5},
        {"nlatitude='60.01'", 1114},
        {"nlatitude='60.01' nlongitude='29.99'", 558},
    };
    for (const auto& [attributes, accuracy] : cases) {
        const auto response = parse(located(std::string("latitude='60' longitude='30' ") + attributes));
        EXPECT_EQ(response.error, 0);
        EXPECT_EQ(response.longitude, 30);
        EXPECT_NEAR(response.accuracy, accuracy, accuracy / 100) << attributes;
    }
}

TEST(PositioningReply, AnythingElseIsAnError)
{
    const std::string good = located("latitude='60' longitude='30' accuracy='5'");
    // An error element with code 0 or an unreadable code must still give 1, because 0 stands for
    // success.
    for (const std::string& body :
         {std::string(), std::string("<location/>"), std::string("<other/>"), std::string("<error/>"),
          std::string("<error code='0'/>"), std::string("<error code='x'/>"), located("latitude='60' longitude='30'"),
          located("latitude='60' accuracy='5'"), located("latitude='nan' longitude='30' accuracy='5'"),
          located("latitude='60' longitude='1e99' accuracy='5'")})
        EXPECT_EQ(parse(body).error, 1) << body;

    EXPECT_EQ(parse("<error code='6'/>").error, 6);
    // A status other than 200 overrules a good body. Status 0 cannot be handed on as it is, since
    // it would read as success.
    EXPECT_EQ(parse(good, 203).error, 203);
    EXPECT_NE(parse(good, 0).error, 0);
    // Tries every proper prefix, from the empty text to the one that lacks just the last
    // character.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_NE(parse(good.substr(0, length)).error, 0) << "cut at " << length;
}

TEST_F(WirelessTest, OnlyTheLatestStartIsAnsweredAndItsCallbackMayDestroyTheRequest)
{
    std::vector<std::string> answers;
    auto cell = std::make_unique<TelephonyNetworkInfoRequest>();
    cell->start([&](const auto&) { answers.emplace_back("abandoned"); });
    // The second start replaces the first callback. This one destroys its own request and then
    // still uses its captures and the info argument, so both have to outlive the request.
    cell->start([&](const TelephonyNetworkInfo::SharedPtr& info) {
        cell.reset();
        answers.emplace_back(info->isValid() ? "cell" : "no cell");
    });
    auto signal = std::make_unique<TelephonySignalStrengthRequest>();
    signal->start([&](bool valid, int) {
        signal.reset();
        answers.emplace_back(valid ? "signal" : "no signal");
    });
    Phone::setAccessPoints({{"00:1a:2b:3c:4d:5e", "Café", -40}});
    auto scan = std::make_unique<WifiScanRequest>();
    scan->start([&](const WifiScanResults& heard) {
        scan.reset();
        // The access point's address comes back without its colons, while the name keeps its
        // non-ASCII letter.
        answers.push_back(heard.at(0)->getBssid() + ' ' + heard.at(0)->getSsid());
    });

    advance(5s);
    EXPECT_THAT(answers, ElementsAre("no cell", "no signal", "001a2b3c4d5e Café"));
}

TEST_F(WirelessTest, AScanThatIsNotAnsweredEndsEmptyAfterThreeSecondsUnlessCancelled)
{
    stopClock();
    Phone::stallScans(true);
    std::vector<size_t> answers;
    // The time-out's callback may destroy the request, as that of a result may.
    auto scan = std::make_unique<WifiScanRequest>();
    scan->start([&](const WifiScanResults& heard) {
        scan.reset();
        answers.push_back(heard.size());
    });
    WifiScanRequest cancelled;
    cancelled.start([&](const WifiScanResults& heard) { answers.push_back(heard.size()); });
    // One millisecond short of the limit, nothing has been answered. The cancelled scan would have
    // added a second 0 to the list one millisecond later.
    advance(2999ms);
    cancelled.cancel();
    EXPECT_TRUE(answers.empty());
    advance(1ms);
    EXPECT_THAT(answers, ElementsAre(0));
    // Both the timed-out scan and the cancelled one have to be withdrawn from the phone.
    EXPECT_EQ(Phone::waitingScans(), 0);
}

} // namespace
} // namespace Wireless
