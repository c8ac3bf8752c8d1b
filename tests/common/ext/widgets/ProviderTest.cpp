/*
 * Sends requests to a WidgetProvider and compares the answers its handler gets, noted as words in
 * their order of arrival. The fixture installs a small package under /data/ and has the test
 * service serve one layer, which a test may replace, stall or make fail. A test usually asks, runs
 * the loop until enough answers have come, and then checks the words and how many requests reached
 * the service. Tests of retries stop the clock first and move it by hand.
 */
#include "common/ext/widgets/LayerProviderTask.h"
#include "common/ext/widgets/WidgetDescription.h"
#include "common/ext/widgets/WidgetLayer.h"
#include "common/ext/widgets/WidgetPackage.h"
#include "common/ext/widgets/WidgetProvider.h"
#include "common/src/io/FileManager.h"
#include "common/src/network/NetworkManager.h"
#include "resources/packer/PackageWriter.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"
#include "tests/support/AnotherApplication.h"
#include "tests/support/Archives.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

#include <utility>

namespace Widget {
namespace {

using namespace Testing::Markup;
namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;
using Testing::Fault;

constexpr const char* LAYER_PATH = "layer";
// The third field takes the url of the styles, which the test of failures varies while it keeps
// this type and path.
const WidgetInfo PACKAGE{WidgetInfo::STORING_TYPE_RESOURCES, "widgets/test/", ""};
// A request with this action ends in an error, without a download.
const LayerRequestActionInfo BROKEN_ACTION;

struct Recorder : WidgetHandler {
    void onLayerObtained(const WidgetLayer&, const LayerRequestActionInfo&) override { record("layer"); }
    void onPublicTransportLayerObtained(const WidgetPublicTransportLayer&, const LayerRequestActionInfo&) override
    {
        record("vehicles");
    }
    void onConfigObtained(const WidgetConfig&) override { record("config"); }
    void onDescriptionObtained(const WidgetDescription&) override { record("description"); }
    void onDescriptionsObtained(const std::vector<WidgetDescription>&) override { record("descriptions"); }
    void onCustomDescriptionsObtained(const std::vector<WidgetDescription>& descriptions) override
    {
        // Stored before the word is recorded, so that a reaction to the answer would already see
        // it.
        customDescriptions = descriptions.size();
        record("custom");
    }
    void onError() override { record("error"); }

    void record(const char* answer)
    {
        // The word goes in before the reaction runs, so an answer that the reaction itself brings
        // about lands after it.
        answers.emplace_back(answer);
        // Emptied before the call, so a reaction runs once even if it causes another answer, and
        // it may set the next reaction itself.
        if (const auto reaction = std::exchange(onNextAnswer, nullptr))
            reaction();
    }

    std::vector<std::string> answers;
    std::function<void()> onNextAnswer;
    size_t customDescriptions = 0;
};

class Provider : public Testing::OnlineTest {
protected:
    Provider()
    {
        install("widgets/test/widget.xml", "<widget author='a' wid='w'><meta lang=''/></widget>");
        install("widgets/test/config.xml", "<config/>");
        service.answer(LAYER_PATH, document(collection(point())));
    }

    // A function of its own because ASSERT_TRUE cannot stand in a constructor. It ends only this
    // function, so the caller goes on after a failure.
    static void install(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(IO::FileManager::replaceFile("/data/" + name, IO::asBytes(content)));
    }

    void requestDownload(LayerKind kind = LayerKind::ORDINARY)
    {
        provider->requestWidgetLayer(PACKAGE, {"a", WidgetUrl(service.url(LAYER_PATH)), kind});
    }

    /// Gets vehicles whose layer sets the retry timeout, then has the next download fail, on a stopped clock.
    void failVehiclesAfterARetryTimeoutOf(const std::string& seconds)
    {
        // The collection has no vehicles, but its metadata alone makes it a layer that sets the
        // timeout.
        const std::string timing = tag("meta", "<next_update/><transport_expire_in/>" + tag("retry_timeout", seconds));
        service.answer(LAYER_PATH, document(collection("", anyMetaData(timing))));
        requestDownload(LayerKind::PUBLIC_TRANSPORT);
        EXPECT_THAT(answersUpTo(1), ElementsAre("vehicles"));

        // Stopped before the request that fails, so the wait for the next try passes only as a
        // test advances the clock.
        stopClock();
        service.answer(LAYER_PATH, "", 503);
        requestDownload(LayerKind::PUBLIC_TRANSPORT);
        // Two requests have arrived once this returns, the good one and the failed one. The counts
        // in the tests that call this start from there.
        ASSERT_TRUE(runUntilRequests(LAYER_PATH, 2));
    }

    // A request counted by the service may still be in flight on this side, so tests wait for this
    // before they move the clock or switch the network.
    static bool isIdle()
    {
        using Network::NetworkManager;
        return NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE;
    }

    // Waits for at least this many answers and returns the live list, so ElementsAre at the caller
    // also catches any surplus that has come by then.
    const std::vector<std::string>& answersUpTo(size_t count)
    {
        EXPECT_TRUE(runUntil([&] { return recorder->answers.size() >= count; }));
        return recorder->answers;
    }

    // Has to stand before the provider, whose initializer uses it: members are initialized in the
    // order of their declaration.
    vboost::shared_ptr<Recorder> recorder = vboost::make_shared<Recorder>();
    vboost::shared_ptr<WidgetProvider> provider = vboost::make_shared<WidgetProvider>(recorder, 1.0F);
};

TEST_F(Provider, AnswersOnceEachAndInOrder)
{
    const Fault stall = Fault::stall();
    service.clearFaults(LAYER_PATH);
    service.script(LAYER_PATH, stall);
    requestDownload();
    provider->requestWidgetDescriptions({});
    provider->requestWidgetLayer(PACKAGE, BROKEN_ACTION);
    provider->requestWidgetDescription(PACKAGE);
    provider->requestCustomWidgetDescriptions();
    // Asked from within the first answer, the config still comes last, behind the four requests
    // already waiting.
    recorder->onNextAnswer = [&] { provider->requestWidgetConfig(PACKAGE); };

    ASSERT_TRUE(runUntilRequests(LAYER_PATH, 1));
    // The requests for the package need no network, yet they too wait for the stalled download
    // ahead of them.
    EXPECT_THAT(recorder->answers, testing::IsEmpty());
    stall.release();
    EXPECT_THAT(answersUpTo(6), ElementsAre("error", "error", "error", "description", "custom", "config"));
}

TEST_F(Provider, APipeOrALinkAmongTheCustomPackagesIsPassedOverAtOnce)
{
    // The same valid package lies behind the link, so only the way it is reached can keep it out
    // of the count.
    const std::string package =
        PackageWriter().add("widget.xml", "<widget author='a' wid='w'><meta lang=''/></widget>").finish();
    const std::filesystem::path card = folder() / "card/vorlatmaps/data/widgets";
    Testing::writeFile(card / "own.zip", package);
    Testing::writeFile(folder() / "data/private.zip", package);
    Testing::plantLink(folder() / "data/private.zip", card / "linked.zip");
    Testing::plantPipe(card / "pipe.zip");
    const Testing::PipeWatch watch(card / "pipe.zip");

    provider->requestCustomWidgetDescriptions();
    EXPECT_THAT(answersUpTo(1), ElementsAre("custom"));
    EXPECT_FALSE(watch.expired());
    // Only own.zip is counted; the link and the pipe neither add to the answer nor turn it into an
    // error.
    EXPECT_EQ(recorder->customDescriptions, 1U);
}

TEST_F(Provider, CancelledRequestsStaySilentAndNewOnesAreAnswered)
{
    provider->requestWidgetDescription(PACKAGE);
    requestDownload();
    provider->cancelAll();

    provider->requestWidgetConfig(PACKAGE);
    provider->requestWidgetDescription(PACKAGE);
    // Runs within the "config" answer. It cancels the description still waiting, then asks for a
    // layer, which is why "layer" follows directly.
    recorder->onNextAnswer = [&] {
        provider->cancelAll();
        requestDownload();
    };
    EXPECT_THAT(answersUpTo(2), ElementsAre("config", "layer"));
    // The download asked for first was cancelled before it reached the service, so only the last
    // one is counted.
    EXPECT_EQ(service.requestCount(LAYER_PATH), 1);
}

TEST_F(Provider, ReleasedFromAnAnswerItSaysNothingMore)
{
    requestDownload();
    provider->requestWidgetLayer(PACKAGE, BROKEN_ACTION);
    // Drops the provider from inside its own callback, with the broken request still waiting; its
    // "error" must not come.
    recorder->onNextAnswer = [&] { provider.reset(); };
    EXPECT_THAT(answersUpTo(1), ElementsAre("layer"));

    provider = vboost::make_shared<WidgetProvider>(recorder, 1.0F);
    // Set before the request because, with nothing ahead of it, a broken action is answered within
    // the call itself. The provider thus loses its last outside owner while its own method is
    // running.
    recorder->onNextAnswer = [&] { provider.reset(); };
    provider->requestWidgetLayer(PACKAGE, BROKEN_ACTION);
    // The recorder is the same as before, so "layer" is left from the first half. The loop has not
    // run in between.
    EXPECT_THAT(recorder->answers, ElementsAre("layer", "error"));
    // Only the fixture still holds the recorder, so neither provider has left a reference to it
    // behind.
    EXPECT_EQ(recorder.use_count(), 1);
}

TEST_F(Provider, OneThatNoSharedPointerOwnsRefusesEachRequestAtOnce)
{
    // On the stack, so there is no shared pointer from which the provider could get one to itself.
    WidgetProvider unowned(recorder, 1.0F);
    const std::function<void()> requests[] = {
        [&] { unowned.requestWidgetDescription(PACKAGE); },
        [&] { unowned.requestWidgetDescriptions({PACKAGE}); },
        [&] { unowned.requestCustomWidgetDescriptions(); },
        [&] { unowned.requestWidgetConfig(PACKAGE); },
        [&] { unowned.requestWidgetLayer(PACKAGE, BROKEN_ACTION); },
    };
    for (size_t i = 0; i < std::size(requests); ++i)
        EXPECT_THROW(requests[i](), vboost::bad_weak_ptr) << "request " << i;
    // Gives anything queued before the throw a chance to answer, which it must not.
    runPending();
    EXPECT_THAT(recorder->answers, testing::IsEmpty());
}

TEST_F(Provider, DownloadThatFoundNoNetworkIsAnsweredOnce)
{
    // An exchange still in flight would fail at the radio's going off, and hold back all that follows.
    ASSERT_TRUE(runUntil(isIdle));
    Phone::connect(Phone::Network::NONE);
    requestDownload();
    EXPECT_THAT(answersUpTo(1), ElementsAre("error"));

    Phone::connect(Phone::Network::WIFI);
    // A download kept for the return of the network would answer here, and the list below would
    // then hold more than two words.
    runPending();
    requestDownload();
    EXPECT_THAT(answersUpTo(2), ElementsAre("error", "layer"));
    EXPECT_EQ(service.requestCount(LAYER_PATH), 1);
}

TEST_F(Provider, HugeRetryTimeoutIsALongWait)
{
    // In 32 bits, these seconds would come to 704 milliseconds.
    failVehiclesAfterARetryTimeoutOf("4294968");
    ASSERT_TRUE(runUntil(isIdle));
    runPending();
    // Far longer than the 704 milliseconds, so a wait cut to 32 bits would have ended in a third
    // request.
    advance(std::chrono::minutes(1));
    ASSERT_TRUE(runUntil(isIdle));
    EXPECT_EQ(service.requestCount(LAYER_PATH), 2);
}

TEST_F(Provider, AZeroRetryTimeoutStillWaitsASecondAndThenTwiceAsLongEachTime)
{
    failVehiclesAfterARetryTimeoutOf("0");
    // The waits are 1, 2 and 4 seconds. Each is tried a millisecond short, when no request may
    // come, and then in full, when exactly one must.
    for (const auto wait : {std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(4)}) {
        // The failed exchange has to be over first, as the next wait follows from its failure.
        ASSERT_TRUE(runUntil(isIdle));
        const int before = service.requestCount(LAYER_PATH);
        advance(wait - std::chrono::milliseconds(1));
        ASSERT_TRUE(runUntil(isIdle));
        EXPECT_EQ(service.requestCount(LAYER_PATH), before) << wait.count() << " s";
        advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(runUntil(isIdle));
        EXPECT_EQ(service.requestCount(LAYER_PATH), before + 1) << wait.count() << " s";
    }
}

TEST_F(Provider, ALayerThatUnpacksBeyondItsCapIsAnError)
{
    const std::string layer = document(collection(point()));
    const Testing::LogCapture log;
    // The cap holds for the unpacked size: one byte more is an error, while exactly the cap,
    // further down, is still a layer.
    service.answer(LAYER_PATH, Testing::gzippedToSize(layer, LayerProviderTask::LAYER_CAP.bytes + 1));
    requestDownload();
    EXPECT_THAT(answersUpTo(1), ElementsAre("error"));
    EXPECT_TRUE(log.contains("SizeCap::admits()[widget layer of"));

    service.answer(LAYER_PATH, Testing::gzippedToSize(layer, LayerProviderTask::LAYER_CAP.bytes));
    requestDownload();
    EXPECT_THAT(answersUpTo(2), ElementsAre("error", "layer"));
}

TEST_F(Provider, EachWayToFailGivesOneErrorAndItsReason)
{
    // A valid layer two levels above the package, where "../../secret.xml" would lead. If it were
    // opened, the answer would be "layer", so the error shows that the url itself is refused.
    install("secret.xml", document(collection("")));
    install("widgets/test/empty.xml", document(collection("")));
    install("widgets/test/cut.xml", "\x1F\x8B\x08");
    // A line with a single position. It sits in a nested collection, which a layer leaves out, and
    // still fails the whole document.
    install("widgets/test/line.xml", document(collection(collection(line("1 2")))));
    install("widgets/test/no-speed.xml",
            document(collection(point(anyMetaData(tag("vehicle_type", "bus") + "<route/><route_name/>")))));
    const struct {
        const char* styles;
        const char* layer;
        const char* logged;
        LayerKind kind = LayerKind::ORDINARY;
    } cases[] = {
        {"", "widget://../../secret.xml", "[Could not parse url]"},
        {"", "widget://cut.xml", "[Error description: VMapsMLTiXmlError;"},
        {"", "widget://line.xml", "[Error description: VMapsMLInvalidFormatError;"},
        {"", "widget://no-speed.xml", "[Error description: VMapsMLInvalidArgumentError;", LayerKind::PUBLIC_TRANSPORT},
        {"", "widget://empty.xml", "", LayerKind::PUBLIC_TRANSPORT},
        {"", "widget://empty.xml", "", LayerKind{7}},
        {"http://styles.example", "widget://empty.xml", "http url is not applicable for local styles"},
        {"widget://missing.xml", "widget://empty.xml", "[Could not open local styles file: missing.xml]"},
        {"widget://config.xml", "widget://empty.xml", "[Could not parse vmapsml layer file]"},
    };
    for (const auto& failure : cases) {
        const Testing::LogCapture log;
        // The recorder serves all rows, so the count of answers has to start again from none.
        recorder->answers.clear();
        provider->requestWidgetLayer({PACKAGE.type, PACKAGE.path, failure.styles},
                                     {"a", WidgetUrl(failure.layer), failure.kind});
        // A good request follows each bad one. A second error would stand before its "layer", and
        // a provider stuck after a failure would never give it. It also shows that empty.xml is a
        // proper ordinary layer, so the rows that use it fail for their kind or styles.
        provider->requestWidgetLayer(PACKAGE, {"a", WidgetUrl("widget://empty.xml")});
        EXPECT_THAT(answersUpTo(2), ElementsAre("error", "layer")) << failure.styles << ' ' << failure.layer;
        EXPECT_THAT(log.text(), testing::HasSubstr(failure.logged));
    }
}

TEST_F(Provider, APackageFileOfAnotherMethodIsNotRead)
{
    // zip -q -Z bzip2 - 1/tile widget.xml | cat > bzip2.zip && zip -q bzip2.zip mapinfo.xml, where widget.xml is the
    // description of the package above: a reader that took its bzip2 bytes for the file would parse garbage.
    install("widgets/bzip2.zip", Testing::archiveFixture("bzip2.zip"));
    const WidgetInfo package{WidgetInfo::STORING_TYPE_ZIP, "/data/widgets/bzip2.zip", ""};
    EXPECT_FALSE(openWidgetFile(package, "widget.xml"));
    // Another entry of the same archive does open, so it is the entry's method that is refused and
    // not the archive.
    const auto deflated = openWidgetFile(package, "mapinfo.xml");
    ASSERT_TRUE(deflated);
    // A failed read counts as zero bytes here and so fails the comparison.
    EXPECT_EQ(deflated->readAll().value_or(IO::Bytes()).size(), 132u);

    provider->requestWidgetDescription(package);
    EXPECT_THAT(answersUpTo(1), ElementsAre("error"));
}

} // namespace
} // namespace Widget
