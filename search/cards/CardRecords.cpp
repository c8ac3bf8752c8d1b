/*
 * Turns the records of a search result into flat runs of ints, floats, bools and strings, and most
 * of them back again. Nothing in the stream names a value, so a reader has to take the values in
 * exactly the order in which the writer put them, and a change to one side needs the same change
 * to the other. Helpers handle the nested parts, such as points and times, and the member
 * functions string them together. Source links and advertisements are only written.
 */
#include "search/cards/CardRecords.h"

#include "common/src/io/Collections.h"

namespace Annotation {
namespace {

constexpr int POINT_COORDINATES = 2;
constexpr size_t INT_BYTES = sizeof(int32_t);

// Undoes one element of Houses::writeToStream: the name, then what writePoint put out.
House readHouse(IO::InputStream& in)
{
    House house{.name = in.readString(), .position = {}};
    // Skips the coordinate count that writePoint puts before x and y. Without this the count, 2,
    // would be taken for x.
    in.readInt();
    house.position = {in.readInt(), in.readInt()};
    return house;
}

void writeTextValue(IO::OutputStream& out, const TextValue& value)
{
    out.writeString(value.id);
    out.writeString(value.text);
}

TextValue readTextValue(IO::InputStream& in)
{
    // Braces evaluate their items from left to right, so the id is read before the text. The
    // arguments of an ordinary function call would have no such order. The other readers that
    // build a value in braces rely on this too.
    return {in.readString(), in.readString()};
}

void writeTimeValue(IO::OutputStream& out, const TimeValue& time)
{
    out.writeInt(time.hour);
    out.writeInt(time.minute);
    out.writeInt(time.second);
}

TimeValue readTimeValue(IO::InputStream& in)
{
    return {in.readInt(), in.readInt(), in.readInt()};
}

void writeAvailability(IO::OutputStream& out, const Availability& availability)
{
    // One bit a day: Monday to Friday is 1 + 2 + 4 + 8 + 16 = 31.
    out.writeInt(availability.days);
    IO::writeCollection(out, availability.intervals, [&](const TimeInterval& interval) {
        out.writeInt(interval.kind);
        // Both times are written for every kind, even where they mean nothing, so an interval is
        // seven ints whatever its kind. The reader therefore needs no branch.
        writeTimeValue(out, interval.from);
        writeTimeValue(out, interval.to);
    });
}

Availability readAvailability(IO::InputStream& in)
{
    const auto readInterval = [&] {
        return TimeInterval{static_cast<IntervalKind>(in.readInt()), readTimeValue(in), readTimeValue(in)};
    };
    return {in.readInt(), IO::readCollection(in, INT_BYTES, readInterval)};
}

} // namespace

void writePoint(IO::OutputStream& out, const Vertex2i& point)
{
    out.writeInt(POINT_COORDINATES);
    out.writeInt(point.x);
    out.writeInt(point.y);
}

void Houses::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(zoomId);
    IO::writeCollection(out, houses, [&](const House& house) {
        out.writeString(house.name);
        writePoint(out, house.position);
    });
}

void Houses::readFromStream(IO::InputStream& in)
{
    zoomId = in.readInt();
    houses = IO::readCollection(in, INT_BYTES, [&] { return readHouse(in); });
}

void OrganizationPhone::writeToStream(IO::OutputStream& out) const
{
    out.writeString(type);
    out.writeString(info);
    out.writeString(number);
}

void OrganizationPhone::readFromStream(IO::InputStream& in)
{
    in.readString(type);
    in.readString(info);
    in.readString(number);
}

Feature::Feature(FeatureType type, std::string id, std::string name)
    : type_(type)
    , id_(std::move(id))
    , name_(std::move(name))
{}

// The type, id and name come first, and the type decides what follows. A type outside the three
// cases gets no tail, here and in the reader alike.
void Feature::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(type_);
    out.writeString(id_);
    out.writeString(name_);
    switch (type_) {
    case FEATURE_ENUM:
        // An enum feature writes all its values but no preview flag, so one that is read into a
        // new record has isPreview false.
        IO::writeCollection(out, values_, [&](const TextValue& value) { writeTextValue(out, value); });
        break;
    case FEATURE_TEXT:
        // Exactly one value goes out, because the reader expects one without a count. A feature
        // with no value writes an empty id and text, and comes back with one empty value, so
        // getTextValue is then no longer null.
        writeTextValue(out, values_.empty() ? TextValue{} : values_.front());
        out.writeBool(preview_);
        break;
    case FEATURE_BOOL:
        // Only yes or no is kept. The id of the value is not written, and a feature without a
        // value goes out as no.
        out.writeBool(getBoolValue());
        out.writeBool(preview_);
        break;
    }
}

void Feature::readFromStream(IO::InputStream& in)
{
    type_ = static_cast<FeatureType>(in.readInt());
    in.readString(id_);
    in.readString(name_);
    switch (type_) {
    case FEATURE_ENUM:
        values_ = IO::readCollection(in, INT_BYTES, [&] { return readTextValue(in); });
        break;
    case FEATURE_TEXT:
        // setValue appends, while getTextValue and getBoolValue look at the first value. In a
        // record that already held a value, the old one would still win, hence the need for a new
        // record.
        setValue(readTextValue(in));
        preview_ = in.readBool();
        break;
    case FEATURE_BOOL:
        // Rebuilds the text form that getBoolValue compares with "1": true becomes "1" and false
        // becomes "0", both with an empty id.
        setValue({.id = "", .text = in.readBool() ? "1" : "0"});
        preview_ = in.readBool();
        break;
    }
}

void Rating::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(ratings);
    out.writeInt(reviews);
    out.writeFloat(score);
}

void Rating::readFromStream(IO::InputStream& in)
{
    ratings = in.readInt();
    reviews = in.readInt();
    score = in.readFloat();
}

void Hours::writeToStream(IO::OutputStream& out) const
{
    IO::writeStrings(out, texts);
    IO::writeCollection(out, availabilities, [&](const Availability& days) { writeAvailability(out, days); });
    out.writeInt(status);
    // The time is optional apart from the status, so midnight (0, 0, 0) stays distinct from no
    // time at all.
    IO::writeOptional(out, statusTime, [&](const TimeValue& time) { writeTimeValue(out, time); });
}

void Hours::readFromStream(IO::InputStream& in)
{
    texts = IO::readStrings(in);
    availabilities = IO::readCollection(in, INT_BYTES, [&] { return readAvailability(in); });
    status = static_cast<HoursStatus>(in.readInt());
    statusTime = IO::readOptional(in, [&] { return readTimeValue(in); });
}

void SourceLink::writeToStream(IO::OutputStream& out) const
{
    // The source is dereferenced without a check, so it must be set before the link is written.
    // Links that share one source each write its name and uri in full.
    IO::writeOptionalString(out, source->name);
    IO::writeOptionalString(out, source->uri);
    out.writeInt(kind);
    IO::writeOptionalString(out, href);
}

void Advertisement::writeToStream(IO::OutputStream& out) const
{
    out.writeString(title);
    out.writeString(text);
    out.writeString(extra);
    IO::writeStrings(out, disclaimers);
    out.writeString(url);
}

} // namespace Annotation
