/*
 * Runs the style resolve service against a scripted server and checks which names it requests, in
 * what order, and what the documents receive. A Layer parses a document that refers to styles and
 * starts their resolution in its constructor; answered then waits until its callback has come.
 * define sets what the server knows, Fault scripts stall or spoil replies, and requestedNames
 * reads back the requests that arrived.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"
#include "common/src/network/NetworkManager.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

namespace Orvik {
namespace {

using namespace Testing::Markup;
namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;
using Testing::Fault;

constexpr const char* PATH = "default/styles/style";

/// A layer with two objects for each style name, whose resolution has been started.
class Layer : public Parse {
public:
    // textFor is static because it runs for the base class, before the members exist. outcome_ is
    // ready when the body hands it over, and a wholly cached layer is answered before the
    // constructor returns.
    explicit Layer(const std::vector<std::string>& names) : Parse(textFor(names))
    {
        result->resolveStyles(outcome_, nullptr, delegate, errors);
    }

    // Exactly one: a second callback would make the layer count as unanswered.
    [[nodiscard]] bool isAnswered() const { return outcome_->count == 1; }
    // Each name has two objects in a row, so name 1 is at members 2 and 3, and the first of the
    // pair is read.
    [[nodiscard]] std::string iconOf(size_t name) const { return iconAt(*member(2 * name).getStyle(), 10); }

private:
    struct Outcome : VMapsMLResolveDelegate {
        void onStylesResolvingFinished(const vboost::shared_ptr<Context>&, const VMapsML::SharedPtr&, bool,
                                       const VMapsMLErrorCollector::SharedPtr&) override
        {
            ++count;
        }

        int count = 0;
    };

    static std::string textFor(const std::vector<std::string>& names)
    {
        std::string objects;
        // Names go into the markup as they are, so the caller escapes what XML requires, as the
        // test of odd names does with its ampersand.
        for (const std::string& name : names)
            objects += point(styledAs(name)) + point(styledAs(name));
        return document(collection(objects));
    }

    vboost::shared_ptr<Outcome> outcome_ = vboost::make_shared<Outcome>();
};

class StyleServer : public Testing::OnlineTest {
protected:
    void define(const std::string& name, const std::string& content)
    {
        Jni::call(service.endpoint("service/markup/StyleEndpoint"), "define", "(Ljava/lang/String;Ljava/lang/String;)V",
                  name, content);
    }

    // Hands back its argument, so a temporary Layer may be read within the same expression; a
    // reference kept beyond it would dangle.
    const Layer& answered(const Layer& layer)
    {
        EXPECT_TRUE(runUntil([&] { return layer.isAnswered(); }));
        return layer;
    }

    [[nodiscard]] std::vector<std::string> requestedNames() const
    {
        std::vector<std::string> names;
        for (const Testing::SeenRequest& request : service.requests(PATH))
            names.push_back(request.parameter("names"));
        return names;
    }

    void restartStyles()
    {
        // Dropped before the next is made, so that the two services do not exist side by side.
        styles.reset();
        styles = vboost::make_shared<VMapsMLStyleResolveService>();
    }

    vboost::shared_ptr<VMapsMLStyleResolveService> styles = vboost::make_shared<VMapsMLStyleResolveService>();
};

TEST_F(StyleServer, EachNameIsRequestedOnceAndTheAnswerWaitsForTheLast)
{
    for (const char* name : {"a", "b", "c"})
        define(name, icon(name));
    const Fault stall = Fault::stall();
    service.script(PATH, stall);
    const Layer first({"b", "c", "a"});
    const Layer second({"a"});

    stall.releaseOne();
    stall.releaseOne();
    // Which two replies come first is left open, so the test waits until any two of the three
    // names are cached. The first layer must still be unanswered then.
    const auto cached = [](const char* name) {
        return VMapsMLStyleResolveService::getCachedStyle(name, nullptr, true) ? 1 : 0;
    };
    ASSERT_TRUE(runUntil([&] { return cached("a") + cached("b") + cached("c") == 2; }));
    EXPECT_FALSE(first.isAnswered());
    stall.release();

    EXPECT_EQ(answered(first).error(), "");
    EXPECT_EQ(first.iconOf(0) + first.iconOf(1) + first.iconOf(2), "bca");
    EXPECT_EQ(answered(second).iconOf(0), "a");
    // Both names are cached by now, so the answer comes inside the constructor and no fourth
    // request follows.
    EXPECT_TRUE(Layer({"c", "a"}).isAnswered());
    EXPECT_THAT(requestedNames(), testing::UnorderedElementsAre("c,", "b,", "a,"));
    EXPECT_THAT(
        service.requests(PATH)[0].target,
        testing::MatchesRegex(R"(/default//styles/style\?scalefactor=[0-9]\.[0-9]&inline&gzip&names=.,&uuid=[^&]+)"));
}

TEST_F(StyleServer, NamesAreRequestedFromTheLargestHashDown)
{
    // With three of the four connections taken, requests arrive in the order in which they were made.
    const Fault stall = Fault::stall();
    service.script(PATH, stall, 3);
    const Layer blocking({"x", "y", "z"});
    ASSERT_TRUE(runUntilRequests(PATH, 3));
    service.forgetRequests();

    answered(Layer({"ba", "c", "ab"}));
    EXPECT_THAT(requestedNames(), ElementsAre("ab,", "ba,", "c,"));
    stall.release();
    answered(blocking);
}

TEST_F(StyleServer, RequestThatFoundNoNetworkIsNotTakenUpAgain)
{
    define("a", icon("a"));
    // An exchange still in flight would fail at the radio's going off, and hold back all that follows.
    ASSERT_TRUE(runUntil([] {
        using Network::NetworkManager;
        return NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE;
    }));
    Phone::connect(Phone::Network::NONE);
    EXPECT_EQ(answered(Layer({"lost"})).error(), "VMapsMLInternalError");

    Phone::connect(Phone::Network::WIFI);
    // Gives a retry of lost the chance to go out; the list below would then hold it beside a.
    runPending();
    EXPECT_EQ(answered(Layer({"a"})).iconOf(0), "a");
    EXPECT_THAT(requestedNames(), ElementsAre("a,"));
}

TEST_F(StyleServer, BatchesAreCutFromTheLargestHashes)
{
    styles->setMaxResolveStyleCount(2);
    answered(Layer({"ba", "ab", "c"}));
    // With two names to a batch, ab and ba go together as the largest hashes and c is left over.
    // Within the batch the smaller hash comes first.
    EXPECT_THAT(requestedNames(), testing::UnorderedElementsAre("ba,ab,", "c,"));
}

TEST_F(StyleServer, AncestorsComeAGenerationAtATimeAndSurviveARestart)
{
    define("child", childOf("parent"));
    define("parent", childOf("grandparent"));
    define("grandparent", icon("old"));
    EXPECT_EQ(answered(Layer({"child"})).iconOf(0), "old");
    EXPECT_THAT(requestedNames(), ElementsAre("child,", "parent,", "grandparent,"));

    restartStyles();
    const Layer restored({"child"});
    // Answered within the constructor, so the whole chain came from what the first service had
    // stored.
    EXPECT_TRUE(restored.isAnswered());
    EXPECT_EQ(restored.iconOf(0), "old");
}

TEST_F(StyleServer, CachedAndMissingParentsAreAnsweredTogether)
{
    for (const std::string name : {"a", "b"}) {
        define(name, childOf(name + "-parent"));
        define(name + "-parent", icon(name));
    }
    // Puts one parent into the cache, so that a finds its parent there while b's still has to be
    // requested.
    answered(Layer({"a-parent"}));
    const Layer layer({"a", "b"});
    EXPECT_EQ(answered(layer).error(), "");
    EXPECT_EQ(layer.iconOf(0) + layer.iconOf(1), "ab");
}

TEST_F(StyleServer, FailuresAreNotRemembered)
{
    define("child", childOf("parent"));
    define("parent", childOf("grandparent"));
    service.script(PATH, Fault::garbage(), 1);
    EXPECT_EQ(answered(Layer({"child"})).error(), "VMapsMLInternalError");
    EXPECT_EQ(VMapsMLStyleResolveService::getCachedStyle("child", nullptr, false), nullptr);
    EXPECT_EQ(answered(Layer({"child"})).error(), "VMapsMLInternalError");

    define("grandparent", icon("late"));
    EXPECT_EQ(answered(Layer({"child"})).iconOf(0), "late");
    // The garbage reply costs one request for child. The second layer fetches child and parent and
    // fails at grandparent; the third asks for grandparent alone, since the two styles that
    // arrived were kept.
    EXPECT_THAT(requestedNames(), ElementsAre("child,", "child,", "parent,", "grandparent,", "grandparent,"));
}

TEST_F(StyleServer, ParentWhoseOwnParentIsMissingIsLinkedAndTheRestIsAskedForLater)
{
    define("child", childOf("parent"));
    define("parent", childOf("grandparent") + overwrite(10, 10, icon("parent")));
    const Layer first({"child"});
    EXPECT_EQ(answered(first).error(), "VMapsMLInternalError");
    // Held across the second resolution: this same style gains the grandparent's icon at zoom 5
    // once the later layer brings it, while the parent's overwrite for 10 to 10 keeps its own icon
    // at zoom 10.
    const VMapsMLStyle::SharedPtr style = first.member().getStyle();
    EXPECT_EQ(iconAt(*style, 10), "parent");
    EXPECT_EQ(iconAt(*style, 5), "none");

    define("grandparent", icon("late"));
    const Layer second({"child"});
    EXPECT_EQ(answered(second).error(), "");
    EXPECT_EQ(iconAt(*second.member().getStyle(), 5), "late");
    EXPECT_EQ(iconAt(*style, 5), "late") << "the first document's style has its whole chain too";
    EXPECT_EQ(iconAt(*style, 10), "parent");
    EXPECT_THAT(requestedNames(), ElementsAre("child,", "parent,", "grandparent,", "grandparent,"));
}

TEST_F(StyleServer, OddNamesArriveWholeAndAddNoParameter)
{
    const std::string longName(300, 'n');
    for (const std::string& name : {std::string("a&b=c d"), std::string(".."), longName})
        define(name, icon("x"));
    EXPECT_EQ(answered(Layer({"a&amp;b=c d", "..", longName})).error(), "");
    // An unescaped ampersand would split the first name and add a sixth parameter.
    for (const Testing::SeenRequest& request : service.requests(PATH))
        EXPECT_THAT(request.parameterNames, ElementsAre("scalefactor", "inline", "gzip", "names", "uuid"));
}

} // namespace
} // namespace Orvik
