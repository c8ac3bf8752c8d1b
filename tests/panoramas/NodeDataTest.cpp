/*
 * Checks how panorama replies become nodes and tiles, without a server. Descriptions come from
 * sampleNode(), which swaps one piece of a stored reply and parses the result, giving null when
 * the node is refused. The tile tests call the request's handlers by hand in the order a transfer
 * would, or pass JPEG bytes straight to the decoder. Expected numbers therefore depend on the
 * stored reply, and editing it means adjusting them.
 */
#include "common/src/math/Math.h"
#include "pal/http/HttpRequest.h"
#include "panoramas/data/StreetViewDataManager.h"
#include "tests/panoramas/SampleNode.h"
#include "tests/support/graphics/Picture.h"

#include <gtest/gtest.h>

using namespace StreetView;
using namespace Testing;

TEST(NodeData, ReadsADescription)
{
    // Without arguments the helper replaces nothing with nothing and parses the stored reply as it
    // is.
    const auto node = sampleNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->id, "node");
    EXPECT_EQ(node->imageUrl, "http://host/tile?id=1&");
    // The reply gives -45 degrees; the node holds radians.
    EXPECT_FLOAT_EQ(node->direction.vertical, -Math::PI / 4);
    EXPECT_FLOAT_EQ(node->span.vertical, Math::PI);
    EXPECT_EQ(node->pixelSizeForZoom(2).columns, 3);
    EXPECT_EQ(node->pixelSizeForZoom(2).rows, 2);
    EXPECT_EQ(node->pixelSizeForZoom(9).height, 300);
    EXPECT_EQ(node->thoroughfares.at(1)->href, "west");
    EXPECT_EQ(node->houseMarkers.at(2)->position.height, 0);
    EXPECT_FALSE(node->houseMarkers.at(2)->markerStyle);
}

TEST(NodeData, RefusesWhatCannotBeDrawn)
{
    // Each text is replaced at its first occurrence only. One that no longer occurs in the reply
    // makes std::string::replace throw, so an outdated row fails instead of passing unnoticed.
    const std::pair<const char*, const char*> changes[] = {
        {"<gml:pos>20 52 2</gml:pos>", ""},
        {"<width>256", "<width>0"},
        {"<height>256", "<height>3"},
        {"<width>1000", "<width>-1000"},
        {"<height>500</height>", "<height/>"},
        {"<level>2</level>", ""},
        {"<gml:horizontalAngle>0", "<gml:horizontalAngle>inf"},
        {"<gml:verticalAngle>-45</gml:verticalAngle>", ""},
        {"</panorama>", "<"},
    };
    for (const auto& [text, replacement] : changes)
        EXPECT_FALSE(sampleNode(text, replacement)) << text;
}

TEST(NodeData, ToleratesWhatIsOnlyIncomplete)
{
    // An arrow without a target and a plate without a style drop out alone, and the node is still
    // read.
    EXPECT_EQ(sampleNode("<href>east</href>", "")->thoroughfares.size(), 1U);
    EXPECT_EQ(sampleNode("<style>#other</style>", "")->houseMarkers.size(), 2U);
    // An empty position counts as zero, whereas a missing one refuses the node in the test above.
    EXPECT_EQ(sampleNode("<gml:pos>20 52 2</gml:pos>", "<gml:pos/>")->position.lat, 0);

    const auto withoutLevel0 = sampleNode("<level>0</level><width>3000", "<level>1</level><width>3000");
    // With no level 0 described, the size comes out as zero, yet the vertical span is still half a
    // circle.
    EXPECT_EQ(withoutLevel0->pixelSizeForZoom(-3).width, 0);
    EXPECT_FLOAT_EQ(withoutLevel0->span.vertical, Math::PI);
}

TEST(PanoramaTile, IsAskedForAtItsWholeAddressHoweverLong)
{
    // Long enough to overrun a small fixed buffer, with percent signs that would be changed if the
    // address were ever used as a format string.
    const std::string padding = std::string(300, 'a') + "%s%n";
    const auto node = sampleNode("id=1", "id=" + padding);
    const NodeImageForDataRequest request(*node, {.x = 1, .y = 2, .zoom = 3}, PREVIEW, nullptr);
    EXPECT_EQ(request.issueRequest()->getUrl(), "http://host/tile?id=" + padding + "&x=1&y=2&z=3&preview=1");
}

TEST(PanoramaTile, IsAnsweredOnceAndOnlyWhenTheLastAttemptBroughtItWhole)
{
    enum Step { BODY, RETRY };
    // Steps are played in order, then the transfer ends with the status. A retry throws away the
    // bytes received so far, so BODY, RETRY gives no tile even with HTTP_OK, while a further BODY
    // brings one again.
    const struct {
        std::vector<Step> steps;
        int status;
        bool answered;
    } cases[] = {
        {{BODY}, Network::HTTP_OK, true},         {{}, Network::HTTP_OK, false},
        {{BODY}, Network::HTTP_NOT_FOUND, false}, {{BODY}, Network::STATUS_NO_CONNECTIVITY, false},
        {{BODY, RETRY}, Network::HTTP_OK, false}, {{BODY, RETRY, BODY}, Network::HTTP_OK, true},
    };
    const auto node = sampleNode();
    for (const auto& [steps, status, answered] : cases) {
        std::vector<bool> answers;
        NodeImageForDataRequest request(*node, {}, NO_PREVIEW,
                                        [&](const auto& bytes) { answers.push_back(bytes != nullptr); });
        for (const Step step : steps) {
            if (step == BODY)
                request.onBytesReceived(IO::toBytes("a tile"));
            else
                request.onRetried();
        }
        request.onFinished(status);
        // A second end, and a successful one, must not produce another answer: the list has to
        // hold exactly one entry.
        request.onFinished(Network::HTTP_OK);
        EXPECT_EQ(answers, std::vector({answered})) << steps.size() << " steps, status " << status;
    }
}

TEST(PanoramaTile, IsMadeSquareWithItsRowsFromTheBottomUp)
{
    const auto decode = [](int width, int height) {
        // The top 16 rows are red and the rest blue, so the colour tells where a row came from.
        const Picture picture(width, height, [](int, int y) { return y < 16 ? Math::Color::red : Math::Color::blue; });
        return StreetViewDataManager::decodeTile(picture.jpeg());
    };
    const auto colorOfRow = [](const Image& image, size_t row) {
        const unsigned char* pixel = &image.getData()[row * static_cast<size_t>(image.getStride())];
        return Math::Color{pixel[0], pixel[1], pixel[2]};
    };

    const auto low = decode(64, 32);
    ASSERT_EQ(low->getHeight(), 64U);
    // A 64 by 32 picture becomes 64 by 64, and picture row y lands in row 63 - y. Rows 0 to 31 are
    // black filling, row 32 is the lowest blue row (y = 31) and row 63 the top red one.
    EXPECT_EQ(colorOfRow(*low, 31), Math::Color::black);
    // JPEG is lossy, so picture colours are compared with a tolerance; the filling was never
    // compressed and must be exact.
    EXPECT_LT(colorDistance(colorOfRow(*low, 32), Math::Color::blue), 8);
    EXPECT_LT(colorDistance(colorOfRow(*low, 63), Math::Color::red), 8);

    // Red in row 0 fits a square as wide as the picture: of 32 rows the top 8 remain, and row 0 is
    // y = 7. Row y = 31 would be blue.
    EXPECT_LT(colorDistance(colorOfRow(*decode(8, 32), 0), Math::Color::red), 8);
    // A square with this side would need more than four billion pixels, so the decoder returns
    // null.
    EXPECT_FALSE(decode(65500, 1));
    EXPECT_FALSE(StreetViewDataManager::decodeTile(IO::asBytes("no picture")));
}
