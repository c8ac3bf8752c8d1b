/*
 * Saves a sample track with saveTrack, loads texts back with loadTrack, and checks the written
 * XML, the defaults of missing elements, cut files and failing storage. The GpxFile helpers work
 * on the scratch /tmp, where the reader and the writer look up their names, so a test can plant or
 * read the same files.
 */
#include "common/src/simulator/GPXReader.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/Gzip.h"
#include "pal/core/Platform.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ScratchMounts.h"

#include <gmock/gmock.h>

namespace Track::GPXReader {
namespace {

constexpr Pal::SizeCap TRACK_CAP{"track", 64 * Pal::MIB};

// The first point ends a segment and the third ends another, so the file gets a segment of one
// point and a segment of two.
const UserTrack SAMPLE{{{52.75F, 37.5F, 12.5F, 10, 90, -1, 1, 1'374'247'800, true},
                        {.latitude = 1, .longitude = -2},
                        {.accuracy = 5, .time = 1, .segmentEnd = true}}};

class GpxFile : public testing::Test {
public:
    static IO::Bytes contentOf(const std::string& name) { return IO::FileManager::readFile("/tmp/" + name).value(); }

    static std::vector<TrackPoint> pointsOf(std::string_view text)
    {
        // Starts from a filled track, so old points would show if loading did not replace them.
        UserTrack track = SAMPLE;
        EXPECT_TRUE(IO::FileManager::replaceFile("/tmp/given", IO::asBytes(text)));
        EXPECT_TRUE(loadTrack("given", track, false));
        return track.points;
    }

    Testing::ScratchMounts mounts;
};

TEST_F(GpxFile, HoldsOnlyWhatDiffersFromTheDefaultsAndLoadsBack)
{
    // What Java tells the platform does not change the build that the file names.
    const std::string version = kdGetStringVRL(KD_STRING_APP_VERSION_VRL);
    const std::string commit = kdGetStringVRL(KD_STRING_COMMIT_VRL);
    kdSetStringVRL(KD_STRING_APP_VERSION_VRL, "9.1");
    kdSetStringVRL(KD_STRING_COMMIT_VRL, "c0ffee");
    const bool saved = saveTrack("new/plain", SAMPLE, false);
    // Put back before the assertion, as a failing ASSERT_TRUE returns at once and would leave the
    // changed strings set.
    kdSetStringVRL(KD_STRING_APP_VERSION_VRL, version.c_str());
    kdSetStringVRL(KD_STRING_COMMIT_VRL, commit.c_str());
    ASSERT_TRUE(saved);
    const std::string text(IO::asText(contentOf("new/plain")));
    EXPECT_THAT(text, testing::ContainsRegex(R"(^<gpx uploaded="false" version="1.1" )"
                                             R"(creator="Wayvex: 3.40, build: master:7671, code: [0-9a-f]{40}">)"
                                             "\n\t<trk>\n\t\t<trkseg>\n"));
    std::string flat = text;
    std::erase_if(flat, [](char character) { return character == '\t' || character == '\n'; });
    EXPECT_THAT(flat, testing::HasSubstr(
                          R"(<trkpt lat="52.750000" lon="37.500000"><ele>12.50</ele><speed>10.00</speed>)"
                          R"(<course>90.00</course><accuracy>-1.00</accuracy><precision>1</precision>)"
                          R"(<time>2013-07-19T15:30:00Z</time></trkpt></trkseg><trkseg>)"
                          R"(<trkpt lat="1.000000" lon="-2.000000"><ele>0.00</ele><time>1970-01-01T00:00:00Z</time>)"));
    EXPECT_THAT(flat, testing::EndsWith("</trkpt></trkseg></trk></gpx>"));
    EXPECT_EQ(pointsOf(text), SAMPLE.points);

    // With true, the three loaded points are added to the three already there. The failed load of
    // a missing file leaves all six, even though it asks for replacement.
    UserTrack track = SAMPLE;
    EXPECT_TRUE(loadTrack("new/plain", track, true));
    EXPECT_FALSE(loadTrack("missing", track, false));
    EXPECT_EQ(track.points.size(), 6U);

    ASSERT_TRUE(saveTrack("packed", SAMPLE, true));
    EXPECT_EQ(IO::Zip::gunzip(contentOf("packed"), TRACK_CAP), IO::toBytes(text));
    // loadTrack does not unpack: gzip bytes count as a text without points, not as a failure.
    EXPECT_THAT(pointsOf(IO::asText(contentOf("packed"))), testing::IsEmpty());
}

TEST_F(GpxFile, AnEmptyElementCountsAsMissingAndElevationAndTimeAreInherited)
{
    // The point outside a trkseg and the whole second trk are ignored, which leaves two points.
    // The second has no usable lat and only empty elements: elevation 7 and time 60 carry over
    // from the point before it, even across segments, while speed 3 does not and becomes -1.
    const auto points = pointsOf("<gpx><trk><trkpt lat='9'/><trkseg>"
                                 "<trkpt><ele>7</ele><speed>3</speed><time>1970-01-01T00:01:00Z</time></trkpt></trkseg>"
                                 "<trkseg><trkpt lat='north'><ele/><speed/><course/><accuracy/><precision/><time/>"
                                 "</trkpt></trkseg></trk><trk><trkseg><trkpt/></trkseg></trk></gpx>");
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[1], (TrackPoint{0, 0, 7, -1, -1, 0, 2, 60, true}));
}

TEST_F(GpxFile, CutAtAnyByteLoadsThePointsBeforeTheCut)
{
    ASSERT_TRUE(saveTrack("whole", SAMPLE, false));
    const std::string whole(IO::asText(contentOf("whole")));
    // Cut exactly here, the text has the whole first point but not the tag that closes its
    // segment, and the point must still equal the sample's, whose segmentEnd is true.
    const size_t endOfFirstPoint = whole.find("</trkseg>");
    for (size_t length = 0; length < whole.size(); ++length) {
        const auto points = pointsOf(whole.substr(0, length));
        EXPECT_LE(points.size(), SAMPLE.points.size());
        if (length >= endOfFirstPoint) {
            EXPECT_EQ(points.at(0), SAMPLE.points[0]) << "cut at " << length;
        }
    }
}

TEST_F(GpxFile, ASaveSucceedsOnlyIfEveryWriteDid)
{
    for (const bool gzip : {false, true}) {
        // Each round lets one more storage operation pass before the single failure, and the loop
        // ends with the first round in which nothing failed. A save that reports success despite a
        // failure must have left a complete file.
        for (int passing = 0;; ++passing) {
            Testing::FaultyStorage storage(PALMountPoint::TEMP);
            storage.failOnce(passing);
            const bool saved = saveTrack("file", SAMPLE, gzip);
            if (saved) {
                EXPECT_GT(passing, 0);
                // The plain file goes through gunzip too, which must hand back its text as it is.
                EXPECT_TRUE(IO::asText(IO::Zip::gunzip(contentOf("file"), TRACK_CAP).value()).ends_with("</gpx>\n"));
            }
            if (!storage.hasFailed())
                break;
        }
    }
}

} // namespace
} // namespace Track::GPXReader
