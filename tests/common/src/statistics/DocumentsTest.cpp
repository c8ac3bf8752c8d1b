/*
 * Pins down the XML that the statistics requests produce, the rule that decides whether a bump
 * track is uploaded, and how a user report is read back from bytes. The cases build their input in
 * memory and compare the resulting text, in part or in whole, so a change of number format or
 * rounding shows up here. The traffic case also follows one request through issuing, joining and
 * handing back points. The route cases go the other way: they parse the finished document and turn
 * its coordinates back into positions along the route.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/statistics/bumps/TrackUploader.h"
#include "common/src/statistics/feedback/FeedbackData.h"
#include "common/src/statistics/feedback/RouteFeedbackRequest.h"
#include "common/src/statistics/traffic/TrafficCollectRequest.h"
#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"
#include "common/src/statistics/wifipool/Tags.h"
#include "pal/core/Text.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace Statistics {
namespace {

using namespace std::chrono_literals;
using Feedback::FeedbackData;
using testing::HasSubstr;

// The documents below write this instant as 01032013:140509, which is day, month and year, then
// the time of day in UTC.
constexpr KDtime MARCH_FIRST = 1'362'146'709; // 14:05:09 UTC

TEST(WifiPoolDocument, TimingsHaveAPlaceOnlyWithSatellites)
{
    RequestInfo placed{
        .path = "a<b", .precision = Location::LocationPrecision::FINE, .requestSize = 40, .sentTime = 5s};
    placed.location.latitude = 52.755825F;
    placed.location.longitude = 37.5F;
    // Pieces are timed from the sending of the request, not from the piece before. Sent at 5 s and
    // received at 6 s and 9 s, they are written as 1,000,000,000 and 4,000,000,000 nanoseconds.
    placed.chunks = {{100, 6s}, {7, 9s}};
    // Shares the coordinates of the first record, so the coarse precision alone accounts for the
    // missing lat and lon in its output.
    const RequestInfo unplaced{
        .path = "c", .location = placed.location, .precision = Location::LocationPrecision::COARSE};

    std::string text;
    RequestTimingsTag(std::vector{placed, unplaced}).appendContent(text);
    EXPECT_EQ(text, R"(<request-timings ><r type="a&lt;b" lat="52.7558"  lon="37.5"><u size="40"></u>)"
                    R"(<d size="100" time="1000000000"></d><d size="7" time="4000000000"></d></r>)"
                    R"(<r type="c"><u size="0"></u></r></request-timings>)");
}

TEST(TrafficDocument, AbsentSpeedIsZeroAndAbsentCourseEmpty)
{
    const Traffic::TrafficCollectRequest request({{.location = {.time = MARCH_FIRST}}});
    EXPECT_THAT(request.createXmlRequest(), HasSubstr(R"(avg_speed="0" direction="" time="01032013:140509")"));
}

class TrafficUpload : public Testing::HostTest {};

TEST_F(TrafficUpload, KeepsTheNewestPointsAndHandsBackThoseThatJoinedAfterItsAttemptBegan)
{
    using Traffic::TrafficCollectRequest;
    // The latitude of a point is its serial number, which lets the checks recognise it in the XML
    // and in the returned list.
    const auto points = [](int first, int count) {
        std::vector<Traffic::TrafficPoint> made(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            made[static_cast<std::size_t>(i)].location.latitude = static_cast<float>(first + i);
        return made;
    };
    const auto latitudes = [](const std::vector<Traffic::TrafficPoint>& held) {
        std::vector<float> values;
        for (const Traffic::TrafficPoint& point : held)
            values.push_back(point.location.latitude);
        return values;
    };
    constexpr int MAX = static_cast<int>(TrafficCollectRequest::MAX_POINTS);
    const Testing::LogCapture log;

    TrafficCollectRequest request(points(0, MAX - 2));
    // The request must be issued before the join: this is what separates the points of the attempt
    // from the five that takeUnsent hands back.
    ASSERT_NE(request.issueRequest(), nullptr);
    // Five points on top of MAX - 2 make MAX + 3, so points 0, 1 and 2 are dropped and point 3
    // becomes the first in the document.
    request.join(points(MAX - 2, 5));
    EXPECT_TRUE(log.contains("dropped the 3 oldest points")) << log.text();
    EXPECT_THAT(request.createXmlRequest(), HasSubstr(R"(<point lat="3.000000")"));
    EXPECT_THAT(request.createXmlRequest(), testing::Not(HasSubstr(R"(<point lat="2.000000")")));
    EXPECT_THAT(latitudes(request.takeUnsent()), testing::ElementsAre(MAX - 2, MAX - 1, MAX, MAX + 1, MAX + 2));
}

TEST(RoughnessDocument, OfReadingsThatShareATimeOnlyTheLastIsWritten)
{
    // The document cuts microseconds to milliseconds without rounding: 7,999 becomes .007, and one
    // microsecond more, 8,000, becomes .008.
    const KDtimeVRL time = MARCH_FIRST * 1'000'000 + 7'999;
    const Bumps::Track track{
        {1, 0, 0, 52, 20, 9, time}, {2, 0.5F, -9, 52, 20, 9, time}, {3, 0, 0, 52, 20, 9, time + 1}};
    EXPECT_EQ(Bumps::TrackUploadRequest::serializeTrack(track),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<roughness-collect>"
              R"(<p ll="52.000000 20.000000" s="9.000000" a="2.0000 0.5000 -9.0000" t="01032013:140509.007" />)"
              R"(<p ll="52.000000 20.000000" s="9.000000" a="3.0000 0.0000 0.0000" t="01032013:140509.008" />)"
              "</roughness-collect>");
}

TEST(TrackEvaluator, ABumpLiesMoreThanThreeDeviationsOut)
{
    // One reading among n that are otherwise equal lies sqrt(n - 1) deviations from their mean.
    for (const auto axis : {&Bumps::Acceleration::x, &Bumps::Acceleration::y, &Bumps::Acceleration::z}) {
        // Nine readings give sqrt(8), about 2.83, and eleven give sqrt(10), about 3.16. Ten would
        // give exactly 3 and leave the answer to floating-point rounding.
        for (const size_t count : {9U, 11U}) {
            Bumps::Track track(count);
            // With all readings equal the deviation is zero, which must not count as a bump.
            EXPECT_FALSE(Bumps::TrackEvaluator::shouldBeUploaded(track));
            track[3].*axis = -4;
            EXPECT_EQ(Bumps::TrackEvaluator::shouldBeUploaded(track), count == 11);
        }
    }
    EXPECT_FALSE(Bumps::TrackEvaluator::shouldBeUploaded({}));
}

TEST(UserReportRecord, FromABlockThatDoesNotFitEverythingIsEmpty)
{
    // Zero is a proper empty block, and reading goes on to the url. A count that is negative or
    // larger than what follows ends the reading: voice and url stay empty, while the comment, read
    // earlier, is kept.
    for (const int32_t voiceCount : {0, -1, 13, std::numeric_limits<int32_t>::max()}) {
        IO::ByteArrayOutputStream out;
        out.writeBytes(IO::Bytes(4 + 4 + 8 + 1 + 1 + 8));
        for (const char* text : {"Acme", "Slab", "comment"})
            out.writeString(text);
        out.writeInt(voiceCount);
        out.writeString("");
        out.writeString("url/");

        IO::ByteArrayInputStream in(out.bytes());
        const FeedbackData report(in);
        EXPECT_EQ(report.userComment, "comment");
        EXPECT_EQ(report.voice, IO::Bytes());
        EXPECT_EQ(report.reportUrl, voiceCount == 0 ? "url/" : "") << voiceCount;
    }
}

class RouteErrorDocument : public Testing::HostTest {
public:
    static constexpr int STEP = 10'000;

    // A fractional index gives a place between two route points, and aside moves it at right
    // angles to the route.
    static Vertex2i along(double index, int aside = 0)
    {
        return {1'000'000'000 + static_cast<int>(index * STEP), 700'000'000 + aside};
    }

    /// The index of the first point that a report carries of a straight route, and how many it carries.
    static std::pair<int, size_t> stretchOf(int routeSize, const Vertex2i& reported)
    {
        std::vector<Vertex2i> route;
        for (int i = 0; i < routeSize; ++i)
            route.push_back(along(i));
        TiXmlDocument document;
        Util::XmlUtils::load(Feedback::RouteFeedbackRequest({}, "", reported, {}, route).createXmlRequest(), document);
        const std::string text = Util::XmlUtils::getChildText(document.RootElement(), "route");
        const auto numbers = Text::split(text, ' ');
        // Coordinates lose a little on their way through decimal text, so half a step is added
        // before the division to round to the nearest index: an offset of 299,996 gives 304,996 /
        // 10,000 = 30.
        const Vertex2i first = CoordConversion::toXY({*Text::parseFloat(numbers[0]), *Text::parseFloat(numbers[1])});
        return {(first.x - along(0).x + STEP / 2) / STEP, numbers.size() / 2};
    }
};

TEST_F(RouteErrorDocument, CarriesTheStretchRoundTheNearestPoint)
{
    using Stretch = std::pair<int, size_t>;
    constexpr int FAR = std::numeric_limits<int>::min();
    // The stretch reaches up to 20 points back and 19 forward from the nearest one, clipped at the
    // ends of the route: 30 to 69 round point 50, 0 to 23 round point 4, and 79 to 99 round point
    // 99.
    EXPECT_EQ(stretchOf(100, along(4)), Stretch(0, 24));
    EXPECT_EQ(stretchOf(100, along(50)), Stretch(30, 40));
    EXPECT_EQ(stretchOf(100, along(99)), Stretch(79, 21));
    // Halfway between points 50 and 51 the earlier one wins.
    EXPECT_EQ(stretchOf(100, along(50.5)), Stretch(30, 40));
    // The squared distance is about 3.6e17, while points 50 and 51 differ by only 2e7 in it.
    // Single precision could not tell them apart.
    EXPECT_EQ(stretchOf(100, along(50.6, 600'000'000)), Stretch(31, 40));
    // Here the coordinate differences overflow 32 bits, and their squares add up to about 1.8e19,
    // more than a signed 64-bit integer holds. Point 0 must still come out as the nearest.
    EXPECT_EQ(stretchOf(100, {FAR, FAR}), Stretch(0, 20));
    EXPECT_EQ(stretchOf(3, along(1)), Stretch(0, 3));
}

} // namespace
} // namespace Statistics
