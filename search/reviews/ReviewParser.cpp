/*
 * Turns the entry element of a reply into a Review. parse() starts from a fresh Review and lets
 * parseInto() fill it, which passes the nested elements to the free functions above it. The first
 * step that returns false ends the work, and the half-filled Review is dropped with it. A failure
 * can be logged at several levels, innermost first: an author without a login logs the missing
 * login tag, then the author tag.
 */
#include "search/reviews/ReviewParser.h"

#include "common/src/io/XmlUtils.h"
#include "pal/core/Text.h"
#include "search/Refuse.h"

#include <tinyxml.h>

namespace GeoSearch {
namespace {

using namespace Util::XmlUtils;

/// Reads the children that an element must have, and logs the one that is missing.
class Required {
public:
    // Keeps the two pointers without copying, so the element and the step name must outlive this
    // object. The step goes into the log line as the name of the failing function.
    Required(const TiXmlElement* element, const char* step) : element_(element), step_(step) {}

    bool read(const char* tag, std::string& value) const
    {
        return getChildValueAsString(element_, tag, value) || no(tag);
    }
    bool read(const char* tag, int& value) const { return getChildValueAsInt(element_, tag, value) || no(tag); }
    bool read(const char* tag, unsigned& value) const { return getChildValueAsUInt(element_, tag, value) || no(tag); }

private:
    // Gives the false that read() returns, so that reads chained with && stop at the first missing
    // child and log that one alone.
    bool no(const char* tag) const { return refuse("ReviewParser::%s()[no %s tag]", step_, tag); }

    const TiXmlElement* element_;
    const char* step_;
};

// An entry without an author is valid and leaves review.author unset. Once the element is there,
// its three children are all required.
bool parseAuthor(const TiXmlElement* element, Review& review)
{
    if (!element)
        return true;
    Review::Author& author = review.author.emplace();
    const Required required(element, "parseAuthor");
    return required.read("name", author.name) && required.read("login", author.login) &&
           required.read("sign-privacy", author.signPrivacy);
}

bool parseAttitudeFeature(std::string name, std::string caption, const TiXmlElement* tag, Review& review)
{
    int value = 0;
    if (!Required(tag, "parseAttitudeFeature").read("value", value))
        return false;
    // The test below compares with the two ends of the enum, so a number outside NEGATIVE to
    // POSITIVE refuses the feature, and through parseFeatures() the whole entry.
    const auto attitude = static_cast<Review::Attitude>(value);
    if (attitude < Review::Attitude::NEGATIVE || attitude > Review::Attitude::POSITIVE)
        return refuse("ReviewParser::parseAttitudeFeature()[no positive tag]");
    review.features.push_back(Review::Feature::createAttitudeFeature(std::move(name), std::move(caption), attitude));
    return true;
}

// Appends the attitude features in document order. A tag of another type must still have its name,
// caption and type, but is then passed over without an error.
bool parseFeatures(const TiXmlElement* tags, Review& review)
{
    for (const TiXmlElement* tag : children(tags, "tag")) {
        std::string name;
        std::string caption;
        // The server writes the word "ATTITUDE", which as a number is 0.
        unsigned type = 0;
        const Required required(tag, "parseFeatures");
        if (!required.read("name", name) || !required.read("caption", caption) || !required.read("type", type))
            return false;
        if (type == Review::Feature::ATTITUDE &&
            !parseAttitudeFeature(std::move(name), std::move(caption), tag, review))
            return refuse("ReviewParser::parseFeatures()[could not parse attitude feature]");
    }
    return true;
}

// Without a votes element review.votes stays unset, which differs from votes whose counts are 0.
bool parseVotes(const TiXmlElement* element, Review& review)
{
    if (!element)
        return true;
    Review::Votes& votes = review.votes.emplace(Review::Votes{});
    const Required required(element, "parseVotes");
    if (!required.read("positive", votes.positiveCount) || !required.read("negative", votes.negativeCount))
        return false;

    // A missing user-vote is allowed and leaves currentUserVote as Votes{} made it: an empty
    // optional equals neither word and also fails the last test. A word other than the two refuses
    // the entry.
    const std::optional<std::string> vote = findChildText(element, "user-vote");
    if (vote == "positive")
        votes.currentUserVote = Review::CurrentUserVote::POSITIVE;
    else if (vote == "negative")
        votes.currentUserVote = Review::CurrentUserVote::NEGATIVE;
    else if (vote)
        return refuse("ReviewParser::parseVotes()[unexpected vote value: %s]", vote->c_str());
    return true;
}

// Reads year, month and day from the front of the text and ignores what follows the day.
// "2013-05-17T10:00" gives 2013, 5 and 17, while "2013-05" gives nothing, as no hyphen is left for
// the day.
std::optional<Review::Date> parseDate(std::string_view text)
{
    // Works on the same view as the year above, so the three calls must stay in this order: each
    // starts where the one before it stopped.
    const auto takeAfterHyphen = [&]() -> std::optional<int> {
        if (!text.starts_with('-'))
            return std::nullopt;
        text.remove_prefix(1);
        return Text::takeInt(text);
    };
    const std::optional<int> year = Text::takeInt(text);
    const std::optional<int> month = takeAfterHyphen();
    const std::optional<int> day = takeAfterHyphen();
    if (!year || !month || !day)
        return std::nullopt;
    return Review::Date{*year, *month, *day};
}

// The formatted date is kept as text and does not depend on the other. A missing published tag is
// accepted, but one that is present must hold a readable date.
bool parsePublishDate(const TiXmlElement* entry, Review& review)
{
    review.formatedPublishDate = findChildText(entry, "published_formatted");
    const std::optional<std::string> published = findChildText(entry, "published");
    if (!published)
        return true;
    review.publishDate = parseDate(*published);
    return review.publishDate || refuse("ReviewParser::parsePublishDate()[Could not parse publish date]");
}

// An unknown name becomes OTHER and does not refuse the review, unlike an unknown status in
// parseModeration().
Review::ModerationRejectionCode rejectionCodeNamed(std::string_view name)
{
    using Code = Review::ModerationRejectionCode;
    if (name == "UPPERCASE")
        return Code::UPPERCASE;
    if (name == "TRANSLIT")
        return Code::TRANSLIT;
    return name == "SPURIOUS" ? Code::SPURIOUS : Code::OTHER;
}

bool parseModeration(const TiXmlElement* element, Review& review)
{
    if (!element)
        return true;
    std::string status;
    if (!Required(element, "parseModeration").read("status", status))
        return false;

    // NEW enters neither branch below, so it keeps the status that Moderation{} starts with.
    Review::Moderation& moderation = review.moderation.emplace(Review::Moderation{});
    if (status == "ACCEPTED") {
        moderation.status = Review::ModerationStatus::ACCEPTED;
    } else if (status == "REJECTED") {
        moderation.status = Review::ModerationStatus::REJECTED;
        moderation.rejectionMessage = findChildText(element, "rejection-message");
    } else if (status != "NEW") {
        return refuse("ReviewParser::parseModeration()[unexpected status value: %s]", status.c_str());
    }
    // Read for any of the three statuses, whereas the rejection message is read for REJECTED
    // alone.
    if (const std::optional<std::string> code = findChildText(element, "rejection-code"))
        moderation.rejectionCode = rejectionCodeNamed(*code);
    return true;
}

} // namespace

std::optional<Review> ReviewParser::parse(const TiXmlElement* entry) const
{
    Review review;
    return parseInto(entry, review) ? std::optional(std::move(review)) : std::nullopt;
}

// Fills the review in place and may leave it partly filled when it returns false, so parse() must
// not hand it out then.
bool ReviewParser::parseInto(const TiXmlElement* entry, Review& review) const
{
    if (!parseAuthor(child(entry, "author"), review))
        return refuse("ReviewParser::parse()[could not parse author tag]");
    if (!parseOptionalStringAccordingToMode(entry, "review_id", review.reviewId) ||
        !parseOptionalStringAccordingToMode(entry, "vote_id", review.voteId) ||
        !Required(entry, "parse").read("oid", review.oid) || !parseFeatures(child(entry, "tags"), review))
        return false;

    // The rating is set through a local, so that a missing or unreadable one leaves review.rating
    // empty instead of 0. It does not refuse the entry, and neither do the missing texts below.
    if (unsigned rating = 0; getChildValueAsUInt(entry, "rating", rating))
        review.rating = rating;
    review.description = findChildText(entry, "description");
    review.snippet = findChildText(entry, "snippet");
    review.visitDateAndTime = findChildText(entry, "visit-date");
    if (const TiXmlElement* link = child(entry, "link"))
        review.link = Review::Link{.title = getStringAttr(link, "title"), .text = getText(link)};

    if (!parseVotes(child(entry, "votes"), review))
        return refuse("ReviewParser::parse()[could not parse votes tag]");
    if (!parsePublishDate(entry, review))
        return refuse("ReviewParser::parse()[could not parse publish date]");
    if (!parseModeration(child(entry, "moderation"), review))
        return refuse("ReviewParser::parse()[could not parse moderation]");
    return true;
}

// Stores the text in both modes; the mode decides just whether a missing tag is an error. In
// LENIENT mode the value is left empty and the parse goes on.
bool ReviewParser::parseOptionalStringAccordingToMode(const TiXmlElement* entry, const char* tag,
                                                      std::optional<std::string>& value) const
{
    value = findChildText(entry, tag);
    return value || mode_ == ParserMode::LENIENT || refuse("ReviewParser::parse()[no %s tag]", tag);
}

} // namespace GeoSearch
