/*
 * Gives a review its three outward forms: a full binary one, a shorter binary one that is read,
 * and an XML entry for upload. The nested types each handle their own part, and the methods of the
 * review call them in a fixed order. The binary forms carry no names, so order and presence marks
 * are all that a reader has to go by. The two binary forms of a review differ, so readFromStream
 * cannot take what writeToStream gives.
 */
#include "search/reviews/Review.h"

#include "common/src/io/Collections.h"
#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

namespace GeoSearch {
namespace {

using Util::XmlUtils::addElement;
using Util::XmlUtils::addTextElement;

// Presence is stored apart from the number, because 0 is a real value: a vote of 0 is NEGATIVE and
// a rejection code of 0 is UPPERCASE, and neither means absent.
template <class Number>
void writeOptionalInt(IO::OutputStream& out, const std::optional<Number>& optional)
{
    IO::writeOptional(out, optional, [&](Number number) { out.writeInt(static_cast<int32_t>(number)); });
}

template <class Number>
std::optional<Number> readOptionalInt(IO::InputStream& in)
{
    // The number is cast without a range check, so an enumeration may end up with a value that has
    // no name.
    return IO::readOptional(in, [&] { return static_cast<Number>(in.readInt()); });
}

} // namespace

void Review::Author::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    out.writeString(login);
    out.writeString(signPrivacy);
}

void Review::Author::readFromStream(IO::InputStream& in)
{
    in.readString(name);
    in.readString(login);
    in.readString(signPrivacy);
}

void Review::Author::serializeToTag(TiXmlNode* parent) const
{
    // The new element becomes the parent of the three texts. They are added even when empty, so
    // the element has the same children for every author.
    TiXmlElement* element = addElement(parent, "author");
    addTextElement(element, "name", name);
    addTextElement(element, "login", login);
    addTextElement(element, "sign-privacy", signPrivacy);
}

void Review::Votes::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(static_cast<int32_t>(positiveCount));
    out.writeInt(static_cast<int32_t>(negativeCount));
    writeOptionalInt(out, currentUserVote);
}

void Review::Votes::readFromStream(IO::InputStream& in)
{
    positiveCount = static_cast<unsigned>(in.readInt());
    negativeCount = static_cast<unsigned>(in.readInt());
    if (const auto vote = readOptionalInt<CurrentUserVote>(in))
        currentUserVote = vote;
}

void Review::Date::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(year);
    out.writeInt(month);
    out.writeInt(day);
}

void Review::Link::writeToStream(IO::OutputStream& out) const
{
    out.writeString(title);
    out.writeString(text);
}

void Review::Moderation::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(static_cast<int32_t>(status));
    // The code and the message are written whatever the status is, each with its own presence
    // mark, so a reader need not look at the status to find its place.
    writeOptionalInt(out, rejectionCode);
    IO::writeOptionalString(out, rejectionMessage);
}

void Review::Feature::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(type);
    out.writeString(name);
    out.writeString(caption);
    // Only an attitude is followed by a number, from -1 to 1. A reader has to test the type in the
    // same way: taking a number after another type would eat the start of whatever comes next.
    if (type == ATTITUDE)
        out.writeInt(static_cast<int32_t>(attitudeValue));
}

void Review::Feature::readFromStream(IO::InputStream& in)
{
    type = in.readInt();
    in.readString(name);
    in.readString(caption);
    // For another type the value is left alone, which in a new record means NEUTRAL.
    if (type == ATTITUDE)
        attitudeValue = static_cast<Attitude>(in.readInt());
}

void Review::Feature::serializeToTag(TiXmlNode* parent) const
{
    TiXmlElement* tag = addElement(parent, "tag");
    addTextElement(tag, "name", name);
    if (type == ATTITUDE)
        addTextElement(tag, "type", "ATTITUDE");
    // The server gets the number as text: NEGATIVE is "-1" and POSITIVE is "1". The cast is needed
    // because a scoped enumeration does not turn into an int by itself.
    addTextElement(tag, "value", std::to_string(static_cast<int>(attitudeValue)));
    addTextElement(tag, "caption", caption);
}

void Review::writeToStream(IO::OutputStream& out) const
{
    // The author leads, though it is the last member of the struct. The order here is that of the
    // stream, so rearranging the members is harmless, but rearranging these lines changes the
    // form.
    IO::writeOptionalRecord(out, author);
    out.writeString(oid);
    IO::writeOptionalString(out, reviewId);
    IO::writeOptionalString(out, voteId);
    IO::writeOptionalString(out, snippet);
    IO::writeOptionalRecord(out, votes);
    IO::writeOptionalString(out, formatedPublishDate);
    IO::writeOptionalRecord(out, publishDate);
    IO::writeOptionalRecord(out, link);
    IO::writeOptionalRecord(out, moderation);
    writeOptionalInt(out, rating);
    IO::writeOptionalString(out, description);
    IO::writeRecords(out, features);
    IO::writeOptionalString(out, visitDateAndTime);
}

// Leaves out the snippet, both publish dates, the link and the moderation, and does not touch
// those members: in a review that was already filled they keep their old values. Everything else
// is replaced, and an absent optional becomes empty.
void Review::readFromStream(IO::InputStream& in)
{
    author = IO::readOptionalRecord<Author>(in);
    oid = in.readString();
    reviewId = IO::readOptionalString(in);
    voteId = IO::readOptionalString(in);
    // Follows the vote id directly, where the written form has the snippet in between.
    votes = IO::readOptionalRecord<Votes>(in);
    rating = readOptionalInt<unsigned>(in);
    description = IO::readOptionalString(in);
    features = IO::readRecords<Feature>(in);
    visitDateAndTime = IO::readOptionalString(in);
}

// Builds the entry from the top down, as each child needs the element that holds it. An absent
// author, description or visit date leaves no element at all, rather than an empty one. The ids,
// the votes and the rating do not go into the entry.
void Review::serializeToTag(TiXmlNode* parent) const
{
    TiXmlElement* entry = addElement(parent, "entry");
    if (author)
        author->serializeToTag(entry);
    // Added even when there are no features, so an entry always has a tags element, if need be an
    // empty one.
    TiXmlElement* tags = addElement(entry, "tags");
    for (const Feature& feature : features)
        feature.serializeToTag(tags);
    if (description)
        addTextElement(entry, "description", *description);
    if (visitDateAndTime)
        addTextElement(entry, "visit-date", *visitDateAndTime);
}

} // namespace GeoSearch
