/*
 * Runs startup exchanges against a scripted server and checks what the requests carry, what the
 * replies change and when other requests may go. Tests plant their files before begin(), which
 * builds the session that reads them. exchange() then resumes and waits until one request is over,
 * and reply() does the same after setting the answer. Results are read through the singletons
 * behind data() and layers(), and the clock stands still unless a test advances it.
 */
#include "common/src/io/XmlUtils.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/network/ServiceTask.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/startup/OrvikStartupListener.h"
#include "common/src/startup/StartupController.h"
#include "common/src/startup/StartupFeature.h"
#include "common/src/startup/StartupRequest.h"
#include "common/src/startup/TileLayerFeatures.h"
#include "pal/core/Platform.h"
#include "pal/core/Text.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/Texts.h"
#include "tests/support/online/Session.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace Startup {
namespace {

using namespace std::chrono_literals;
namespace Phone = Testing::ScriptedPhone;
using Network::NetworkManager;
using testing::ElementsAre;
using Testing::Fault;
using Testing::repeated;

constexpr const char* STARTUP = "startup/startup";
constexpr const char* ISSUED_UUID = "7d1f0c5a9b3e4f6881a2c4d6e8f01b3d";

// A request that is not a startup request, to show when such requests are let go. Its target
// depends on the search host, which the startup data supplies.
struct SearchTask final : Network::ServiceTask {
    vboost::shared_ptr<Network::HttpRequest> issueRequest() const override
    {
        return Network::HttpRequest::get(startupData().getHost(StartupData::HOST_SEARCH) + "probe");
    }

    Pal::SizeCap getReplyCap() const override { return {"probe reply", Pal::MIB}; }
    void onBytesReceived(const std::vector<unsigned char>&) override {}
    void onFinished(int) override {}
};

struct Feature final : StartupFeature {
    void doParseStartup(const TiXmlDocument& reply) override
    {
        // An "on" element in the reply is the server's switch; its absence switches the feature
        // off.
        enableFromStartup(Util::XmlUtils::child(reply.RootElement(), "on") != nullptr);
    }

    void doOnStartupReadyAndEnabled() override { calls += "start "; }
    void doOnStopByUser() override { calls += "stop "; }
    bool onPaused() override { return true; }
    bool onResumed() override { return true; }

    std::string calls;
};

class StartupTest : public Testing::ServiceTest {
public:
    StartupTest() { stopClock(); }

    // emplace() destroys the earlier session before it builds the new one, so a second call acts
    // as a restart.
    Testing::Session& begin() { return session.emplace(service); }

    /// Resumes, and waits until that one exchange is over.
    void exchange()
    {
        // Counted before resume(), as the request may be out by the time that returns. Its arrival
        // at the server is not yet the end, so the wait for an idle network follows.
        const int before = service.requestCount(STARTUP);
        resume();
        ASSERT_TRUE(runUntilRequests(STARTUP, before + 1));
        ASSERT_TRUE(runUntil(
            [] { return NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE; }));
    }

    void reply(const std::string& content)
    {
        service.answer(STARTUP, "<startup>" + content + "</startup>");
        exchange();
    }

    // Called before begin(), this makes the session start as on a later run, with one exchange
    // instead of two.
    static void plantUuid(const std::string& uuid)
    {
        Settings settings;
        settings.uuid.set(uuid);
        settings.save();
    }

    std::filesystem::path layerCache() const { return folder() / "cache/map_layers/aLang/100/layers.xml"; }

    static StartupData& data() { return *StartupData::getInstance(); }
    static OrvikStartupData& layers() { return *OrvikStartupData::getInstance(); }

    std::optional<Testing::Session> session;
};

TEST_F(StartupTest, AFirstRunMakesTwoExchangesAndOnlyThenLetsOtherRequestsGo)
{
    begin();
    NetworkManager::getInstance()->submit(vboost::make_shared<SearchTask>());
    advance(1h);
    EXPECT_EQ(NetworkManager::getInstance()->getNetworkActivityStatus(), NetworkManager::NETWORK_IDLE);
    EXPECT_EQ(service.requestCount(STARTUP), 0);

    const Fault stall = Fault::stall();
    service.script(STARTUP, stall);
    resume();
    // Lets the first reply through and holds the second. With the second request out but
    // unanswered, the startup data must not count as loaded, and the probe, submitted before the
    // resume, must still wait.
    stall.releaseOne();
    ASSERT_TRUE(runUntilRequests(STARTUP, 2));
    EXPECT_FALSE(data().isLoaded());
    EXPECT_EQ(service.requestCount("search/probe"), 0);
    stall.release();
    ASSERT_TRUE(runUntilRequests("search/probe", 1));

    const auto seen = service.requests(STARTUP);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].parameter("uuid") + seen[0].parameter("deviceid"), "");
    EXPECT_EQ(seen[1].parameter("uuid"), ISSUED_UUID);
    EXPECT_EQ(seen[1].parameter("deviceid"), "c0ffee5a9b3e4f6881a2c4d6e8f01b3d");

    Settings stored;
    ASSERT_TRUE(stored.load());
    EXPECT_EQ(stored.uuid.get(), ISSUED_UUID);
    EXPECT_EQ(stored.language.get(), "en-GB");
}

// The uuid's & and = must be escaped, or they would split the query. The manufacturer given by the
// client takes the place of the phone's own, the dot goes from 3.40, and the two access points are
// copies of one, so its entry appears twice.
TEST_F(StartupTest, AStoredUuidNeedsOneExchangeWhichDescribesThePhone)
{
    Phone::setCell(4711, 12, "01", "250");
    Phone::setAccessPoints({2, {"00:1a:2b:3c:4d:5e", "home", -60}});
    kdSetStringVRL(KD_STRING_APP_VERSION_VRL, "3.40");
    plantUuid("a&b=c");
    begin();
    StartupController::getInstance()->updateClientStartupParams({{"manufacturer", "Someone Else"}, {"extra", "é&"}});
    session->connect(*this);

    const auto seen = service.requests(STARTUP);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_THAT(seen[0].target, testing::MatchesRegex("/startup/startup\\?uuid=a%26b%3Dc&lang=en-GB&.*&utf=1"));
    for (const auto& [name, value] : Params{{"model", "Desk One"},
                                            {"manufacturer", "Someone Else"},
                                            {"extra", "é&"},
                                            {"app_version", "340"},
                                            {"scalefactor", "1.0"},
                                            {"cellid", "4711"},
                                            {"lac", "12"},
                                            {"operatorid", "01"},
                                            {"countrycode", "250"},
                                            {"wifi", "00:1a:2b:3c:4d:5e,-60;00:1a:2b:3c:4d:5e,-60"}})
        EXPECT_EQ(seen[0].parameter(name), value) << name;
}

TEST_F(StartupTest, TheDeviceIdIsSentInAtMost255BytesOfWholeCharacters)
{
    begin().connect(*this);
    const std::string a = "a";
    // In UTF-8 é takes 2 bytes, € takes 3 and the emoji 4. After 254 a's an é would end at byte
    // 256, so it is dropped whole and 254 bytes are sent; 251 a's and the emoji fill the 255
    // exactly, and just the a after them goes.
    const struct {
        std::string kept, dropped;
    } ids[] = {
        {"номер-7", ""},         {repeated(a, 255), a},       {repeated(a, 254), "é"},   {repeated(a, 253), "€"},
        {repeated(a, 252), "😀"}, {repeated(a, 251) + "😀", a}, {repeated("é", 127), "é"}, {repeated("€", 85), "€€"},
    };
    for (const auto& [kept, dropped] : ids) {
        reply("<uuid>" + std::string(ISSUED_UUID) + "</uuid><deviceid>" + kept + dropped + "</deviceid>");
        // The exchange inside reply() still sends the earlier id; the one it stored goes out with
        // this next one.
        exchange();
        EXPECT_EQ(service.requests(STARTUP).back().parameter("deviceid"), kept) << kept.size() << '+' << dropped;
    }
}

TEST_F(StartupTest, TheLastFixIsSentLatitudeFirst)
{
    begin().connect(*this);
    EXPECT_EQ(service.requests(STARTUP).at(0).parameter("ll"), "(absent)");
    Phone::reportFix(52.5, -20.25);
    runPending();
    exchange();
    EXPECT_EQ(service.requests(STARTUP).back().parameter("ll"), "52.500000,-20.250000");
}

TEST_F(StartupTest, ASilentWifiScanDelaysTheRequestByThreeSeconds)
{
    Testing::callHost("phone/Radio", "stallScans", "(Z)V", true);
    begin();
    resume();
    // One millisecond short of the limit nothing is sent; then the request goes out without its
    // wifi parameter.
    advance(3s - 1ms);
    EXPECT_EQ(NetworkManager::getInstance()->getNetworkActivityStatus(), NetworkManager::NETWORK_IDLE);
    advance(1ms);
    ASSERT_TRUE(runUntilRequests(STARTUP, 1));
    EXPECT_EQ(service.requests(STARTUP)[0].parameter("wifi"), "(absent)");
}

TEST_F(StartupTest, AnExchangeWithoutANetworkCompletesWhenItReturns)
{
    Phone::connect(Phone::Network::NONE);
    begin();
    resume();
    ASSERT_TRUE(runUntil(
        [] { return NetworkManager::getInstance()->getOfflineModeStatus() == NetworkManager::OFFLINE_MODE_ON; }));
    // There is no second resume(): the return of the network alone must complete the exchange
    // begun offline.
    Phone::connect(Phone::Network::MOBILE);
    EXPECT_TRUE(runUntil([] { return data().isLoaded(); }));
}

TEST_F(StartupTest, AFailingServerIsAskedAgainEverLessOftenUntilItAnswers)
{
    service.script(STARTUP, Fault::status(503));
    begin();
    resume();
    // Asked at 0 s, then after waits of 1, 2, 4, ... s, up to two minutes: 1, 3, 7, 15, 31, 63, 127 s.
    const auto idle = [] {
        return NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE;
    };
    for (int second = 0; second < 180; ++second) {
        // Replies arrive in real time while the clock stands still, so an exchange has to end
        // before the next second passes, or the waits counted here would shift.
        ASSERT_TRUE(runUntil(idle));
        advance(1s);
    }
    EXPECT_EQ(service.requestCount(STARTUP), 8);

    service.clearFaults(STARTUP);
    // The next attempt is due at 127 + 120 = 247 s, within the 120 seconds that begin here at 180
    // s.
    for (int second = 0; second < 120 && !data().isLoaded(); ++second) {
        ASSERT_TRUE(runUntil(idle));
        advance(1s);
    }
    EXPECT_TRUE(data().isLoaded());
}

TEST_F(StartupTest, MalformedRepliesChangeNoStoredValue)
{
    begin().connect(*this);
    const std::string cached = Testing::readFile(layerCache());
    const std::string tileHost = service.url("tiles/");
    // A sign-in page with status 200, noise, a cut document and an error status; each fault is
    // served once, and layer 1 must keep its entry.
    for (const Fault& fault : {Fault::reply(200, "<html><body>Sign in</body></html>"), Fault::garbage(),
                               Fault::reply(200, "<startup><uuid>x</uuid"), Fault::status(404)}) {
        service.script(STARTUP, fault, 1);
        exchange();
        EXPECT_EQ(layers().getLayerData(1).requestName, "map");
    }

    // Well-formed but hollow: an empty uuid or host text does not replace the stored value, and a
    // host without a type is passed over.
    reply("<uuid/><deviceid/><query_hosts><host>http://a</host><host type='tiles'/></query_hosts>");
    EXPECT_EQ(data().getUuid(), ISSUED_UUID);
    EXPECT_EQ(data().getHost(StartupData::HOST_TILES), tileHost);
    // A type that has no host of its own gets the default host.
    EXPECT_EQ(data().getHost("unheard of"), service.url("default/"));
    EXPECT_EQ(Testing::readFile(layerCache()), cached);
    EXPECT_EQ(layers().getLayerData(1).version, -1) << "a reply without a list forgets the versions";
}

TEST_F(StartupTest, AHostThatWouldWriteARequestLineOfItsOwnIsRefusedAndTheEarlierOneKept)
{
    begin().connect(*this);
    const std::string search = data().getHost(StartupData::HOST_SEARCH);
    const Testing::LogCapture log;
    int replies = 0;
    // The references stand for CR LF, tab and DEL. Left in a host, CR LF would end the request
    // line and add a header, and a space would end the target early. Each reply also brings a new
    // router address, so that its acceptance shows every time.
    for (const char* written : {"&#13;&#10;X-Injected: from-startup&#13;&#10;", " HTTP/1.1", "&#9;", "&#127;"}) {
        // The same reply's other hosts are taken.
        const std::string router = service.url("router" + std::to_string(++replies) + "/");
        reply("<uuid/><query_hosts><host type='search'>" + search + written + "</host><host type='router'>" + router +
              "</host></query_hosts>");
        EXPECT_EQ(data().getHost(StartupData::HOST_SEARCH), search) << written;
        EXPECT_EQ(data().getHost(StartupData::HOST_ROUTER), router) << written;
    }
    EXPECT_TRUE(log.contains("StartupData::setHost()[refused a host of type search"));
}

TEST_F(StartupTest, AReplyWithTensOfThousandsOfAttributesOnAnElementFailsAtOnce)
{
    begin().connect(*this);
    std::string reply = "<startup><uuid>x</uuid><query_hosts";
    // Checking 40'000 attributes each against the earlier ones takes about 800 million
    // comparisons, so the reply has to be refused before it is parsed.
    for (int attribute = 0; attribute < 40'000; ++attribute)
        reply += Text::format(" a%d='1'", attribute);
    service.script(STARTUP, Fault::reply(200, reply + "/></startup>"), 1);

    // The parser checks each attribute against all the earlier ones: this one took it more than five seconds.
    const Testing::LogCapture log;
    // Real time is measured here, since the host's clock stands still.
    const auto started = std::chrono::steady_clock::now();
    exchange();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(log.contains("XmlGuard::isSafeToParse()[too many attributes on one element"));
    EXPECT_EQ(data().getUuid(), ISSUED_UUID);
}

// Each onBytesReceived() call brings a whole body that replaces the one before, so an unreadable
// first body does no harm but an unreadable last one does. In the third case the body is good, yet
// the transfer failed.
TEST(StartupRequest, ReportsOnlyWhenTheLastBodyParsedAndItsTransferEnded)
{
    const auto reports = [](std::initializer_list<std::string_view> bodies, int status) {
        bool reported = false;
        StartupRequest request({}, [&](const TiXmlDocument&) { reported = true; });
        for (const std::string_view body : bodies)
            request.onBytesReceived({body.begin(), body.end()});
        request.onFinished(status);
        return reported;
    };
    EXPECT_TRUE(reports({"<start", "<startup/>"}, 200));
    EXPECT_FALSE(reports({"<startup/>", "<start"}, 200));
    EXPECT_FALSE(reports({"<startup/>"}, Network::STATUS_NO_CONNECTIVITY));
}

TEST(TileLayerFeatures, WarnsOfEachAttributeInItsTurn)
{
    TiXmlDocument document;
    document.Parse("<l id='3' ver='x' service='maybe' allows_night_mode='1'/>");
    const Testing::LogCapture log;
    const auto layer = Orvik::TileLayerFeatures::readFromXml(*document.RootElement());
    EXPECT_EQ(layer, Orvik::TileLayerFeatures(3, "", "", -1, true, -1, true, false));

    const std::string text = log.text();
    std::vector<std::size_t> at;
    for (const char* warning : {"\"request\" is not found", "\"name\" is not found", "strange value: maybe",
                                "\"size_in_pixels\" is not found"})
        at.push_back(text.find(warning));
    // A warning that is absent has npos as its place, the largest value: before the end it breaks
    // the order, and at the end the second condition catches it. Both together prove that all four
    // are there, in order.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << text;
    EXPECT_EQ(text.find("allows_night_mode"), std::string::npos) << text;
}

// While the session runs, layer 2 is the server's "b"; the custom "own" replaces it in the cache,
// and so in the table only from the next start. Of two custom layers with one id the first is
// kept, layer 3 is neither custom nor in the reply and goes, and the custom layer 13 is added at
// the end.
TEST_F(StartupTest, CustomLayersSurviveInTheCacheAndReachTheTableAtTheNextStart)
{
    plantUuid("u");
    Testing::writeFile(layerCache(),
                       "<map_layers><l id='13' request='mine' custom='yes'/><l id='2' request='own' custom='1'/>"
                       "<l id='2' request='twin' custom='1'/><l id='3' request='old'/></map_layers>");
    begin();
    reply("<map_layers><l id='1' request='a' ver='9'/><l id='2' request='b'/><l id='5' request='odd'/></map_layers>"
          "<vector_map_layers><l id='14' request='v'/></vector_map_layers>");
    EXPECT_EQ(layers().getLayerData(2).requestName, "b");
    EXPECT_EQ(layers().getLayerData(14).requestName, "v");
    // The table does not take id 5, though the cache below keeps it.
    EXPECT_EQ(layers().getLayerData(5).requestName, "");

    TiXmlDocument cache;
    ASSERT_TRUE(Util::XmlUtils::load(Testing::readFile(layerCache()), cache));
    std::vector<std::string> names;
    for (const TiXmlElement* layer : Util::XmlUtils::children(cache.RootElement(), "l"))
        names.emplace_back(layer->Attribute("request"));
    EXPECT_THAT(names, ElementsAre("a", "own", "odd", "mine"));

    begin();
    EXPECT_EQ(layers().getLayerData(1).version, 9);
    EXPECT_EQ(layers().getLayerData(2).requestName, "own");
    EXPECT_TRUE(layers().getLayerFeatures(13).getIsCustom());
}

TEST_F(StartupTest, ADamagedCacheGivesWayToTheShippedList)
{
    // Cut XML is not used in part: layer 1 must come out with the shipped values, not as "cut".
    Testing::writeFile(layerCache(), "<map_layers><l id='1' request='cut");
    begin();
    EXPECT_EQ(layers().getLayerFeatures(1), Orvik::TileLayerFeatures(1, "map", "Map", 1, false, 128, true, false));
    EXPECT_TRUE(layers().getLayerFeatures(4).getIsService());
    EXPECT_EQ(layers().getLayerFeatures(15), Orvik::TileLayerFeatures());
}

TEST_F(StartupTest, ARasterModeWithoutALayerMovesToTheFirstThatHasOne)
{
    plantUuid("u");
    Testing::writeFile(layerCache(), "<map_layers/>");
    begin().settings.rasterMode.set(RasterMode::HYBRID);
    // Neither layer serves HYBRID, so the mode moves to SATELLITE, and the map is asked to redraw
    // once.
    reply("<map_layers><l id='4'/><l id='2'/></map_layers>");
    EXPECT_EQ(session->settings.rasterMode.get(), RasterMode::SATELLITE);
    EXPECT_EQ(session->redrawRequests, 1);
}

TEST_F(StartupTest, AReplyOfAnotherKindForgetsTheVersionsAndKeepsTheRasterMode)
{
    // Has to be in place before the first use of layers(), which takes version 3 of layer 2 from
    // it.
    Testing::writeFile(layerCache(), "<map_layers><l id='2' request='sat' ver='3'/></map_layers>");
    Settings settings;
    settings.rasterMode.set(RasterMode::HYBRID);
    int redraws = 0;
    OrvikStartupListener listener(layers(), settings, [&] { ++redraws; });
    ASSERT_EQ(layers().getLayerData(2).version, 3);

    TiXmlDocument other;
    ASSERT_TRUE(Util::XmlUtils::load("<html><body>Sign in</body></html>", other));
    // The page parses well but holds no layer list. The version is forgotten, while the raster
    // mode must not be judged by a list that is absent, so it stays and nothing is redrawn.
    listener.parseStartup(other);
    EXPECT_EQ(layers().getLayerData(2).version, -1);
    EXPECT_EQ(settings.rasterMode.get(), RasterMode::HYBRID);
    EXPECT_EQ(redraws, 0);
}

// The user's switch is on from the beginning, so the first "on" element brings a start, and
// enabling again adds none. Switching off brings a stop, another "on" element alone does nothing,
// and enabling starts the feature again. After shutdown(), which itself adds no stop, a further
// reply changes nothing.
TEST_F(StartupTest, AFeatureRunsOnlyWithBothSwitchesOn)
{
    plantUuid("u");
    begin();
    const auto feature = vboost::make_shared<Feature>();
    feature->init();
    feature->enableByUser(true);
    reply("");
    EXPECT_EQ(feature->calls, "");

    reply("<on/>");
    feature->enableByUser(true);
    feature->enableByUser(false);
    reply("<on/>");
    feature->enableByUser(true);
    feature->shutdown();
    reply("<on/>");
    EXPECT_EQ(feature->calls, "start stop start ");
}

} // namespace
} // namespace Startup
