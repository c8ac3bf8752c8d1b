/*
 * Runs the real data manager against a local web service that serves one node description and one
 * red tile. Requests go out through askForNode() and askForTile(), whose callbacks append a short
 * text to answers, and nextAnswer() runs the loop until one arrives. Remembered nodes are answered
 * inside the call, remembered tiles later by a worker, so the tests differ in how they wait.
 * Request counts at the service show what came from memory.
 */
#include "panoramas/data/StreetViewDataManager.h"
#include "tests/panoramas/SampleNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/Picture.h"
#include "tests/support/online/OnlineTest.h"

using namespace StreetView;
using namespace Testing;

namespace {

const std::string NODE_PATH = "streetview/stv/data";
const std::string TILE_PATH = "streetview/stv/tile";
const std::filesystem::path NODE_REPLY = sourceFolder() / "fuzz/seeds/panorama-replies/node.xml";

class PanoramaData : public OnlineTest {
protected:
    PanoramaData()
    {
        service.answer(NODE_PATH, readFile(NODE_REPLY));
        service.answer(TILE_PATH, IO::asText(Picture(8, 8, Math::Color::red).jpeg()));
        // Tiles are fetched from the address in the node, so both nodes have to point at the local
        // service. The question mark lets the tile's parameters follow directly.
        for (const auto& node : {first, second})
            node->imageUrl = service.url(TILE_PATH) + "?";
        second->id = "second";
    }

    // The service sends the same description whatever is asked, so the id in the answer comes from
    // the request.
    void askForNode(const std::string& id, bool preview = NO_PREVIEW)
    {
        manager.requestNodeDataById(
            id, [this](const auto& node) { answers.push_back(node ? node->id : "failed"); }, preview);
    }

    void askForTile(const vboost::shared_ptr<NodeData>& node, int zoom, const void* owner = nullptr)
    {
        const auto note = [this](const NodeData& answered, const TileData& tile) {
            // A tile is noted as node id and level, "node3" for example, with " failed" added when
            // there is no image.
            answers.push_back(answered.id + std::to_string(tile.place.zoom) + (tile.image ? "" : " failed"));
        };
        manager.requestNodeImageforData(node, {.zoom = zoom}, owner, note, NO_PREVIEW);
    }

    std::string nextAnswer()
    {
        EXPECT_TRUE(runUntil([&] { return !answers.empty(); }));
        // With more than one answer the whole list is returned as text and kept, so the comparison
        // fails and shows what was surplus.
        return answers.size() == 1 ? std::exchange(answers, {}).front() : testing::PrintToString(answers);
    }

    const vboost::shared_ptr<NodeData> first = sampleNode();
    const vboost::shared_ptr<NodeData> second = sampleNode();
    std::vector<std::string> answers;
    int errors = 0;
    // Declared last and so destroyed first: its callbacks write to answers and errors, which must
    // still exist then.
    StreetViewDataManager manager{[this] { ++errors; }};
};

} // namespace

TEST_F(PanoramaData, OnlyTheLastNodeAskedForIsAnsweredAndARememberedOneAtOnce)
{
    askForNode("a");
    askForNode("b");
    EXPECT_EQ(nextAnswer(), "b");

    askForNode("b");
    // The loop is not run here, so only an answer given within the call itself can pass.
    EXPECT_EQ(std::exchange(answers, {}), std::vector<std::string>{"b"});

    manager.clearAllCaches();
    askForNode("b", PREVIEW);
    // After clearing, the node has to be fetched again and cannot be there yet.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(nextAnswer(), "b");
    const auto requests = service.requests(NODE_PATH);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const SeenRequest& request) { return request.parameter("preview") == "1"; }),
              1);
}

TEST_F(PanoramaData, ANodeThatCannotBeHadEndsTheViewerAndIsNotAnswered)
{
    for (const auto& [status, body] : {std::pair(404, ""), {200, "<panorama/>"}}) {
        service.answer(NODE_PATH, body, status);
        askForNode("a");
        ASSERT_TRUE(runUntil([&] { return errors == 1; }));
        // Gives a late answer the chance to arrive before the list is checked for being empty.
        runPending();
        EXPECT_TRUE(answers.empty());
        errors = 0;
    }
    // The same id works once the service does, so a failure must not be remembered.
    service.answer(NODE_PATH, readFile(NODE_REPLY));
    askForNode("a");
    EXPECT_EQ(nextAnswer(), "a");
    EXPECT_EQ(errors, 0);
}

TEST_F(PanoramaData, RememberedTilesCostNoTrafficAndAreCancelledByLevelNodeOrOwner)
{
    const std::pair<vboost::shared_ptr<NodeData>, int> tiles[] = {{first, 3}, {second, 1}, {first, 2}, {first, 1}};
    // One tile at a time, to fill the memory at the price of four requests. The final count of
    // four shows that the second round caused none.
    for (const auto& [node, zoom] : tiles) {
        askForTile(node, zoom);
        EXPECT_EQ(nextAnswer(), node->id + std::to_string(zoom));
    }

    // The worker keeps their order, so the last answer comes after any that should not have.
    for (const auto& [node, zoom] : tiles)
        askForTile(node, zoom, zoom == 2 ? this : nullptr);
    // Each cancellation removes one tile: level 3 the first, the second node its own, and the
    // owner the one at level 2. That leaves "node1".
    manager.cancelAllNodeImageForZoomRequests(3);
    manager.cancelAllNodeImageForDataRequests(second);
    manager.cancelAllNodeImageForDataRequests(this);
    EXPECT_EQ(nextAnswer(), "node1");
    EXPECT_EQ(service.requestCount(TILE_PATH), 4);
}

TEST_F(PanoramaData, AnEmptyCallbackAsksForNoAnswer)
{
    askForNode("a");
    EXPECT_EQ(nextAnswer(), "a");
    // The node and both tiles must be remembered first, so that the empty callbacks below meet the
    // paths that answer from memory.
    for (const int zoom : {3, 1}) {
        askForTile(first, zoom);
        EXPECT_EQ(nextAnswer(), "node" + std::to_string(zoom));
    }

    const Testing::LogCapture log;
    EXPECT_NO_THROW(manager.requestNodeDataById("a", {}, NO_PREVIEW));
    // This answer is due on the worker, where EXPECT_NO_THROW cannot see a failure. The tile asked
    // for next marks the point when this one has been handled, and the empty log shows that
    // nothing went wrong.
    manager.requestNodeImageforData(first, {.zoom = 3}, nullptr, {}, NO_PREVIEW);
    askForTile(first, 1);
    EXPECT_EQ(nextAnswer(), "node1") << "the worker keeps their order";
    EXPECT_EQ(log.text(), "");
}
