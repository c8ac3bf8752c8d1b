/*
 * Checks the forms that a Review takes: parsed from XML, written as a byte record, read from one,
 * and serialized to XML for an upload. Expected records are built value by value and compared as
 * bytes, so the order and type of each value count. Broken entries come from replacing one piece
 * of text in a full feed.
 */
#include "common/src/io/Collections.h"
#include "common/src/io/XmlUtils.h"
#include "search/reviews/ReviewParser.h"
#include "tests/search/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace {

using namespace GeoSearch;
using namespace Util::XmlUtils;
using enum ReviewParser::ParserMode;

// The entry is looked up under the feed's root element. The result is empty when the parser
// rejects the entry.
std::optional<Review> parsed(const std::string& feed, ReviewParser::ParserMode mode = STRICT)
{
    TiXmlDocument document;
    EXPECT_TRUE(load(feed, document));
    return ReviewParser(mode).parse(child(child(&document), "entry"));
}

TEST(Review, AFullEntryBecomesTheRecordThatJavaReads)
{
    // clang-format off
    Record expected;
    // A true announces an optional part, whose values follow it; for a missing part a false stands
    // alone.
    expected << true << "Owen" << "owen" << "NAME"
        << "42" << true << "r" << true << "v" << true << "Short"
        << true << 3 << 1 << true << 0
        << true << "31 May" << true << 2012 << 5 << 31
        << true << "More" << "url"
        << true << 2 << true << 3 << true << "Why"
        << true << 4 << true << "Long"
        << 1 << 0 << "food" << "Food" << -1
        << true << "May";
    // clang-format on
    EXPECT_EQ(recordOf(parsed(fullReviewFeed()).value()), expected.bytes);
    // With nothing present the record is zeros throughout: no true announces a part and no count
    // is above 0.
    EXPECT_EQ(recordOf(Review()), IO::Bytes(20));
}

TEST(Review, OneBadPieceFailsTheEntry)
{
    const struct {
        const char* from;
        const char* to;
        const char* logged;
    } cases[] = {
        {"login>", "other>", "ReviewParser::parseAuthor()[no login tag]"},
        {"vote_id>", "other>", "ReviewParser::parse()[no vote_id tag]"},
        {"oid>", "other>", "ReviewParser::parse()[no oid tag]"},
        {"caption>", "other>", "ReviewParser::parseFeatures()[no caption tag]"},
        {">-1<", ">2<", "ReviewParser::parseAttitudeFeature()[no positive tag]"},
        {"<negative>1", "<negative>-1", "ReviewParser::parseVotes()[no negative tag]"},
        {">negative<", ">maybe<", "ReviewParser::parseVotes()[unexpected vote value: maybe]"},
        {"2012-05-31", "31.05.2012", "ReviewParser::parsePublishDate()[Could not parse publish date]"},
        {"REJECTED", "LOST", "ReviewParser::parseModeration()[unexpected status value: LOST]"},
    };
    for (const auto& [from, to, logged] : cases) {
        const Testing::LogCapture log;
        EXPECT_FALSE(parsed(replaced(fullReviewFeed(), from, to))) << from;
        // The log must begin with the message of the function that found the fault; more may
        // follow it.
        EXPECT_THAT(log.text(), testing::StartsWith(logged));
    }

    EXPECT_FALSE(parsed(replaced(fullReviewFeed(), "vote_id>", "other>"), LENIENT).value().voteId);
    // A negative rating is dropped without failing the entry, even in strict mode.
    EXPECT_FALSE(parsed(replaced(fullReviewFeed(), "<rating>4", "<rating>-3")).value().rating);
    // The feed still holds the rejection's text, but it is kept only with the status REJECTED.
    EXPECT_FALSE(parsed(replaced(fullReviewFeed(), "REJECTED", "NEW")).value().moderation->rejectionMessage);
}

TEST(Review, TheRecordFromJavaBecomesTheUpload)
{
    // clang-format off
    Record record;
    // This form is shorter than the one written for Java. After the count of 2, the feature of
    // type 0 carries a value, -1, while the one of type 3 ends with its caption; its tag in the
    // upload therefore has the value 0 and no type. The rating of 5 is read but does not appear in
    // the XML.
    record << true << "Owen" << "owen" << "NAME" << "42" << false << false << false << true << 5 << true << "a < b"
        << 2 << 0 << "food" << "Food" << -1 << 3 << "x" << "X"
        << true << "May";
    // clang-format on
    IO::ByteArrayInputStream in(record.bytes);
    TiXmlDocument upload;
    IO::readRecord<Review>(in).serializeToTag(&upload);
    EXPECT_EQ(print(upload, Layout::COMPACT),
              "<entry><author><name>Owen</name><login>owen</login><sign-privacy>NAME</sign-privacy></author><tags>"
              "<tag><name>food</name><type>ATTITUDE</type><value>-1</value><caption>Food</caption></tag>"
              "<tag><name>x</name><value>0</value><caption>X</caption></tag>"
              "</tags><description>a &lt; b</description><visit-date>May</visit-date></entry>");
}

TEST(Review, VotesWithoutTheUsersKeepTheOneHeldButAReviewReadsItsVotesAfresh)
{
    Record votes;
    // The false says that the record holds no vote of the user's.
    votes << 3 << 1 << false;
    Review::Votes held{.currentUserVote = Review::CurrentUserVote::POSITIVE};
    IO::ByteArrayInputStream in(votes.bytes);
    held.readFromStream(in);
    EXPECT_EQ(held.positiveCount, 3U);
    EXPECT_EQ(held.currentUserVote, Review::CurrentUserVote::POSITIVE);

    Record review;
    // The same votes inside a whole review: here the POSITIVE held before must be gone after
    // reading.
    review << false << "42" << false << false << true << 3 << 1 << false << false << false << 0 << false;
    Review used;
    used.votes = held;
    IO::ByteArrayInputStream again(review.bytes);
    used.readFromStream(again);
    EXPECT_FALSE(used.votes.value().currentUserVote);
}

TEST(Review, ASenselessFeatureCountReadsNone)
{
    // The record ends right after the count, so there are no features to read for either value.
    for (const int count : {-1, INT32_MAX}) {
        Record record;
        record << false << "42" << false << false << false << false << false << count;
        IO::ByteArrayInputStream in(record.bytes);
        EXPECT_THAT(IO::readRecord<Review>(in).features, testing::IsEmpty());
    }
}

} // namespace
