/*
 * Exercises the style cache in memory and on disk without a server. cache parses markup and saves
 * its styles, restart replaces the service so that later lookups depend on the files, and resolve
 * checks that a document naming a style is answered synchronously. The scratch mounts hold the
 * cache files, which tests inspect, cut short or age. The last three tests use no fixture and
 * cover a missing service, plain and packed replies, and the values of hashes and URLs.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"
#include "common/src/io/Gzip.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ScratchMounts.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace Orvik {
namespace {

using namespace Testing::Markup;
using Service = VMapsMLStyleResolveService;

struct Outcome : VMapsMLResolveDelegate {
    void onStylesResolvingFinished(const vboost::shared_ptr<Context>&, const VMapsML::SharedPtr&, bool synchronous,
                                   const VMapsMLErrorCollector::SharedPtr&) override
    {
        calls.push_back(synchronous);
    }

    std::vector<bool> calls;
};

std::string balloon(int x)
{
    return tag("repr:balloonStyle", tag("repr:offset", "", "y='0' x='" + std::to_string(x) + "'"));
}

StylesMap parseStyles(const std::string& styles)
{
    // The table is copied before the parsed result goes. The markup must be readable, because the
    // service answers a bad reply with null and the result is dereferenced here.
    return *Service::parseStyles(IO::toBytes(document(representation(styles))), nullptr)->getStylesMap();
}

class StyleService : public testing::Test {
protected:
    void cache(const std::string& styles)
    {
        for (const auto& [name, style] : parseStyles(styles))
            service_->saveToCache(style, nullptr);
    }

    void restart()
    {
        // The old service goes first, so the two do not overlap, and its styles in memory go with
        // it. The files stay, since the mounts belong to the fixture.
        service_.reset();
        service_ = vboost::make_shared<Service>();
    }

    /// The style of an object that names it, which the caches alone must resolve.
    static VMapsMLStyle::SharedPtr resolve(const std::string& name)
    {
        const Parse parse(document(collection(point(styledAs(name)))));
        const auto outcome = vboost::make_shared<Outcome>();
        EXPECT_TRUE(parse.result->resolveStyles(outcome, nullptr, parse.delegate, parse.errors));
        EXPECT_THAT(outcome->calls, testing::ElementsAre(true));
        EXPECT_EQ(parse.error(), "");
        EXPECT_EQ(parse.result->getStylesMap(), nullptr);
        return parse.member().getStyle();
    }

    [[nodiscard]] std::filesystem::path fileOf(const std::string& name) const
    {
        return mounts_.realPath("/tmp/styles/" + name);
    }
    [[nodiscard]] bool hasFile(const std::string& name) const { return is_regular_file(fileOf(name)); }

    // Declared before the service, so the mounts exist when it is created and outlast it.
    Testing::ScratchMounts mounts_;
    vboost::shared_ptr<Service> service_ = vboost::make_shared<Service>();
};

TEST_F(StyleService, OverlappingRangesAnswerAlikeFreshAndFromTheFile)
{
    cache(style("s",
                icon("default") + balloon(-1) + overwrite(-5, 10, icon("A") + balloon(1)) +
                    overwrite(5, 15, icon("B")) + overwrite(20, 40, balloon(2) + "<repr:lineStyle/>"),
                "hasBalloon='true'"));
    const VMapsMLStyle::SharedPtr fresh = resolve("s");
    restart();
    const VMapsMLStyle::SharedPtr stored = resolve("s");
    EXPECT_NE(fresh, stored);
    EXPECT_TRUE(*fresh == *stored);

    // Icon and balloon are looked up separately: from zoom 5 to 10 both overwrites match, the
    // later one gives icon B, and as it has no balloon, the earlier one's 1 stays. Ranges are held
    // to zooms 1 to 23, so -5 to 10 does not cover 0 and 20 to 40 no longer applies at 24.
    const std::tuple<uint8_t, const char*, int> cases[] = {{0, "default", -1}, {1, "A", 1},         {4, "A", 1},
                                                           {5, "B", 1},        {10, "B", 1},        {11, "B", -1},
                                                           {15, "B", -1},      {16, "default", -1}, {20, "default", 2},
                                                           {23, "default", 2}, {24, "default", -1}};
    for (const auto& [zoom, image, x] : cases) {
        for (const VMapsMLStyle::SharedPtr& subject : {fresh, stored}) {
            EXPECT_EQ(iconAt(*subject, zoom), image) << +zoom;
            EXPECT_EQ(subject->getBalloonStyleAtZoomLevel(zoom)->getX(), x) << +zoom;
        }
    }
}

TEST_F(StyleService, FileIsWrittenOnceAndEndsWithAZero)
{
    cache(style("a/b", childOf("p") + overwrite(2, 3, "<repr:lineStyle/>")));
    const std::string expected =
        R"(<?xml version="1.0" ?><repr:Style gml:id="a/b"><repr:parentStyle>#p</repr:parentStyle><repr:Overwrite>)"
        R"(<repr:Filter><repr:zoomRange min="2" max="3" /></repr:Filter><repr:lineStyle>)"
        R"(<repr:strokeColor>ff0000ff</repr:strokeColor><repr:strokeWidth>1.000000</repr:strokeWidth>)"
        R"(</repr:lineStyle></repr:Overwrite></repr:Style>)";
    EXPECT_EQ(Testing::readFile(fileOf("a%2Fb")), expected + '\0');

    // Each cut, from no characters to two short of the text, must be a miss and not a partial
    // style. Saving the name again leaves the cut file at its length, since an existing file is
    // not written over.
    for (size_t length = 0; length < expected.size() - 1; ++length) {
        restart();
        Testing::writeFile(fileOf("a%2Fb"), expected.substr(0, length));
        EXPECT_EQ(Service::getCachedStyle("a/b", nullptr, false), nullptr) << length;
        cache(style("a/b", ""));
        EXPECT_EQ(Testing::readFile(fileOf("a%2Fb")).size(), length);
    }
}

TEST_F(StyleService, FailedWriteLeavesNoFileInTheWayOfTheNext)
{
    cache(style("other", ""));
    // Moves the single failure further along each round, until a write completes without meeting
    // it. A new name per round keeps an earlier file from answering.
    for (int passing = 0;; ++passing) {
        const std::string name = "s" + std::to_string(passing);
        Testing::FaultyStorage storage(PALMountPoint::TEMP);
        storage.failOnce(passing);
        cache(style(name, icon("x")));
        if (!storage.hasFailed())
            break;
        // A remnant of the failed attempt would keep this one from being written, as existing
        // files are left alone.
        cache(style(name, icon("x")));
        restart();
        const VMapsMLStyle::SharedPtr stored = Service::getCachedStyle(name, nullptr, false);
        ASSERT_NE(stored, nullptr) << passing;
        EXPECT_EQ(iconAt(*stored, 1), "x");
    }
}

TEST_F(StyleService, NamesCannotLeaveTheCacheDirectory)
{
    // A lone dot or double dot has its dots escaped, while in ../x escaping the slash is enough.
    // The percent sign itself becomes %25, so an escaped name cannot be confused with a literal
    // one. The é is escaped byte by byte as UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"..", "%2E%2E"}, {".", "%2E"}, {"../x", "..%2Fx"}, {"100%", "100%25"}, {"café ~", "caf%C3%A9 %7E"}};
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(Service::getCachedStyle(name, nullptr, false), nullptr);
        cache(style(name, icon("x")));
        restart();
        EXPECT_TRUE(hasFile(file)) << name;
        EXPECT_EQ(iconAt(*resolve(name), 1), "x");
    }
}

TEST_F(StyleService, AnythingButARegularFileIsAMiss)
{
    std::filesystem::create_directories(fileOf("directory"));
    // Opening a pipe that nobody writes to can block, so a lookup that did not check the file type
    // could hang here.
    ASSERT_EQ(mkfifo(fileOf("pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    for (const char* name : {"directory", "pipe"})
        EXPECT_EQ(Service::getCachedStyle(name, nullptr, false), nullptr) << name;
}

TEST_F(StyleService, AgeCountsFromTheNewestFile)
{
    for (const auto& [name, days] : {std::pair("newest", 100), std::pair("recent", 130), std::pair("old", 131)}) {
        cache(style(name, ""));
        // One clock reading serves all three, so the files lie exactly 30 and 31 days behind the
        // newest. The limit is 30 days from that file and not from today: 130 stays, 131 goes.
        static const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(fileOf(name), now - std::chrono::days(days));
    }
    vboost::make_shared<VMapsMLEmptyDelegate>()->clearFileCache();
    EXPECT_TRUE(hasFile("newest"));
    EXPECT_TRUE(hasFile("recent"));
    EXPECT_FALSE(hasFile("old"));
}

TEST_F(StyleService, AncestorsAreLinkedAgainAfterARestart)
{
    cache(style("child", childOf("parent")) + style("parent", childOf("grandparent")) +
          style("grandparent", icon("old")));
    restart();
    EXPECT_EQ(iconAt(*resolve("child"), 9), "old");
    EXPECT_EQ(iconAt(*resolve("parent"), 9), "old");
}

TEST_F(StyleService, CyclesAndEndlessChainsComplete)
{
    // a, b and c form a ring in which c alone has an icon. No member has a balloon, so that lookup
    // must end with null instead of circling.
    cache(style("self", childOf("self")) + style("a", childOf("b")) + style("b", childOf("c")) +
          style("c", childOf("a") + icon("c")));
    EXPECT_EQ(iconAt(*resolve("self"), 1), "none");
    for (const char* name : {"a", "b", "c", "a"}) {
        const VMapsMLStyle::SharedPtr member = resolve(name);
        EXPECT_EQ(iconAt(*member, 1), "c");
        EXPECT_EQ(member->getBalloonStyleAtZoomLevel(1), nullptr);
    }

    // n0 reaches n32 over 32 links. n32 names n33, which is not cached, yet resolve still expects
    // completion without an error, and the icon of n32 is found.
    for (int i = 0; i < 33; ++i)
        cache(style("n" + std::to_string(i), childOf("n" + std::to_string(i + 1)) + (i == 32 ? icon("last") : "")));
    EXPECT_EQ(iconAt(*resolve("n0"), 1), "last");
}

TEST_F(StyleService, CachedStyleOverridesTheDocumentsOwn)
{
    cache(style("s", icon("cached")));
    // The document's own s has a bad attribute and no icon, so the icon found comes from the
    // cache, and that straight after parsing, with no call to resolveStyles.
    const Parse parse(document(representation(style("s", "", "hasBalloon='bad'")) + collection(point(styledAs("s")))));
    EXPECT_EQ(iconAt(*parse.member().getStyle(), 1), "cached");
}

TEST_F(StyleService, WorkerMayParseWhileStylesArriveAndAreLinked)
{
    constexpr int COUNT = 40;
    std::string objects;
    for (int i = 0; i < COUNT; ++i)
        objects += point(styledAs("s" + std::to_string(i)));
    cache(style("base", icon("base")));

    std::atomic<bool> done = false;
    std::thread worker([&] {
        while (!done) {
            const Parse parse(document(collection(objects)));
            for (size_t i = 0; i < COUNT; ++i) {
                const VMapsMLStyle& seen = *parse.member(i).getStyle();
                // A style is seen either as a placeholder or complete with its parent; one still
                // waiting for its parent would give none and fail.
                EXPECT_EQ(iconAt(seen, 1), seen.isPlaceholder() ? "none" : "base");
            }
        }
    });
    for (int i = 0; i < COUNT; ++i) {
        cache(style("s" + std::to_string(i), childOf("base")));
        EXPECT_EQ(iconAt(*resolve("s" + std::to_string(i)), 1), "base");
    }
    // The service goes while the worker may still be parsing, so lookups without one are exercised
    // too. done has to be set before the join, or the worker's loop would not end.
    service_.reset();
    done = true;
    worker.join();
}

TEST(StyleTable, WithoutAServiceAnUnknownStyleFailsAndStaysEmpty)
{
    const Parse parse(document(collection(point(styledAs("x")) + point(styledAs("x")))));
    // Objects that name the same style share one style object, even while it is unknown.
    EXPECT_EQ(parse.member(0).getStyle(), parse.member(1).getStyle());

    const auto outcome = vboost::make_shared<Outcome>();
    EXPECT_TRUE(parse.result->resolveStyles(outcome, nullptr, parse.delegate, parse.errors));
    EXPECT_EQ(parse.error(), "VMapsMLInternalError");
    EXPECT_TRUE(parse.member().getStyle()->isPlaceholder());
    EXPECT_TRUE(parse.result->resolveStyles(outcome, nullptr, parse.delegate, parse.errors));
    EXPECT_EQ(outcome->calls.size(), 2U);
}

TEST(StyleReply, IsReadPlainOrPackedAndOnlyAsAWhole)
{
    const IO::Bytes plain = IO::toBytes(tag("vmaps:vmaps", representation(style("a", "") + style("b", ""))));
    EXPECT_EQ(Service::parseStyles(plain, nullptr)->getStylesMap()->size(), 2U);
    EXPECT_EQ(Service::parseStyles(IO::Zip::gzip(plain), nullptr)->getStylesMap()->size(), 2U);
    // A gzip signature with nothing behind it, a document with no styles, and a good style beside
    // a nameless one are refused like empty input: no partial table comes back.
    for (const std::string& bad : {std::string(), std::string("\x1F\x8B"), document(""),
                                   document(representation(style("a", "") + style("", "")))})
        EXPECT_EQ(Service::parseStyles(IO::toBytes(bad), nullptr), nullptr) << bad;
}

TEST(StyleNames, HashesAndUrlsAreTheAgreedOnes)
{
    EXPECT_EQ(Service::hash("ab"), 12935);
    EXPECT_EQ(StringHash()("abc"), 0xFB515711);
    // Every name is followed by a comma, the last one too, and the ampersand inside a name is
    // escaped so that it does not begin a new parameter.
    EXPECT_EQ(VMapsMLEmptyDelegate::createStyleURL({"a", "b&c"}, "u", 1.5),
              "http://styles.vorlat.example/style?gzip&uuid=u&scalefactor=1.5&names=a,b%26c,");
}

} // namespace
} // namespace Orvik
