/*
 * Keeps a search result's fields, titles and records, tells listeners of changes, and stores and
 * restores the whole. Setters, addField and flush end in notifyListeners, which either announces
 * at once or, between beginUpdate and endUpdate, only notes that something changed. Announcing
 * recomputes the hash before any listener is called. Setting the zoom id or the records announces
 * nothing. The stored form is positional, so read and readRecords must follow the order of write.
 */
#include "search/cards/MapObject.h"

#include "common/src/io/Collections.h"
#include "common/src/io/MemoryStreams.h"
#include "pal/core/Text.h"

#include <zlib.h>

namespace Orvik {
namespace {

/// Cuts a text that is too long between two characters.
void writeShortString(IO::OutputStream& out, std::string_view text)
{
    // The limit counts bytes, not characters: of 200 characters of two bytes each, 127 are kept,
    // which is 254 bytes, as the 128th would be split.
    out.writeNString(Text::prefixBetweenCharacters(text, UINT8_MAX));
}

template <class Record>
void readIfPresent(IO::InputStream& in, vboost::shared_ptr<const Record>& member)
{
    // An absent record leaves the member as it was; it does not reset it.
    if (std::optional<Record> record = IO::readOptionalRecord<Record>(in))
        member = vboost::make_shared<Record>(std::move(*record));
}

} // namespace

MapObject::MapObject(const Vertex2i& position) : position_(position)
{
    updateHash();
}

MapObject::MapObject(IO::InputStream& in, unsigned version)
{
    read(in, version);
}

void MapObject::addField(FieldType type, std::string value)
{
    fields_.emplace_back(type, std::move(value));
    notifyListeners();
}

std::vector<std::string> MapObject::getFields(FieldType type) const
{
    std::vector<std::string> values;
    for (const auto& [fieldType, value] : fields_) {
        if (fieldType == type)
            values.push_back(value);
    }
    return values;
}

std::string MapObject::getFirstField(FieldType type) const
{
    for (const auto& [fieldType, value] : fields_) {
        if (fieldType == type)
            return value;
    }
    return {};
}

void MapObject::flush()
{
    // The position, icon, zoom id, records and listeners stay.
    fields_.clear();
    title_.clear();
    balloonSubTitle_.clear();
    cardSubTitle_.clear();
    // Needed although notifyListeners follows: inside an update bracket that call only sets a
    // flag, and the hash would go on counting the removed fields.
    updateHash();
    notifyListeners();
}

void MapObject::notifyListeners()
{
    if (updating_)
        changedWhileUpdating_ = true;
    else
        announce();
}

void MapObject::announce()
{
    // Comes before the callbacks, so that a listener that asks for the hash gets the one for the
    // new state.
    updateHash();
    listeners_.forEach([this](const auto& listener) { listener->onMapObjectChanged(*this); });
}

void MapObject::endUpdate()
{
    // A bracket in which nothing changed calls no listener.
    if (changedWhileUpdating_)
        announce();
    changedWhileUpdating_ = false;
    updating_ = false;
}

void MapObject::updateHash()
{
    // The titles, zoom id and records are left out, so changing them does not alter the hash. The
    // order of the fields counts, as their types and bytes go in one after another.
    IO::ByteArrayOutputStream identity;
    identity.writeInt(position_.x);
    identity.writeInt(position_.y);
    identity.writeInt(iconId_);
    for (const auto& [type, value] : fields_) {
        identity.writeInt(type);
        identity.writeBytes(IO::asBytes(value));
    }
    hash_ = static_cast<uint32_t>(crc32(0, identity.bytes().data(), static_cast<uInt>(identity.bytes().size())));
}

bool MapObject::operator==(const MapObject& other) const
{
    const auto agreeIn = [&](FieldType type) { return getFirstField(type) == other.getFirstField(type); };
    // Two keys settle it alone: objects with keys "a" and "b" differ even at the same place with
    // the same name. With a key missing on either side, the place, name and address decide. So an
    // object without a key can equal both of those, though they do not equal each other.
    if (!getFirstField(FIELD_UNIQUE_KEY).empty() && !other.getFirstField(FIELD_UNIQUE_KEY).empty())
        return agreeIn(FIELD_UNIQUE_KEY);
    return position_ == other.position_ && agreeIn(FIELD_NAME) && agreeIn(FIELD_FULL_ADDRESS);
}

void MapObject::copy(MapObject& target) const
{
    target.setPos(position_);
    // From here the members are assigned directly, past the setters, so nothing announces them and
    // the hash has to be recomputed at the end.
    target.fields_ = fields_;
    target.title_ = title_;
    target.balloonSubTitle_ = balloonSubTitle_;
    target.cardSubTitle_ = cardSubTitle_;
    target.iconId_ = iconId_;
    target.zoomId_ = zoomId_;
    // Houses, rating and hours are shared by both objects, not duplicated. This works because they
    // are held as pointers to const; a change means setting a new record.
    target.houses_ = houses_;
    target.phones_ = phones_;
    target.features_ = features_;
    target.rating_ = rating_;
    target.hours_ = hours_;
    target.updateHash();
}

vboost::shared_ptr<MapObject> MapObject::clone() const
{
    auto twin = vboost::make_shared<MapObject>(position_);
    // The twin is new and has no listeners, so the announcement that setPos makes in copy reaches
    // nobody.
    copy(*twin);
    return twin;
}

void MapObject::write(IO::OutputStream& out) const
{
    out.writeInt(position_.x);
    out.writeInt(position_.y);
    writeShortString(out, title_);
    writeShortString(out, balloonSubTitle_);
    writeShortString(out, cardSubTitle_);
    IO::writeCollection(out, fields_, [&](const auto& field) {
        out.writeInt(field.first);
        writeShortString(out, field.second);
    });

    out.writeInt(static_cast<int32_t>(zoomId_));
    IO::writeOptionalRecord(out, houses_);
    IO::writeRecords(out, phones_);
    IO::writeRecords(out, features_);
    IO::writeOptionalRecord(out, rating_);
    IO::writeOptionalRecord(out, hours_);
}

bool MapObject::read(IO::InputStream& in, unsigned version)
{
    // addField appends, so old fields have to go first or they would mix with those of the stream.
    flush();
    setPos({in.readInt(), in.readInt()});
    // Stops at the first title that cannot be read. The object then keeps the new position and the
    // titles read so far, and has no fields.
    if (!in.readNString(title_) || !in.readNString(balloonSubTitle_) || !in.readNString(cardSubTitle_))
        return false;

    for (size_t left = IO::readCount(in, sizeof(int32_t)); left > 0; --left) {
        const auto type = static_cast<FieldType>(in.readInt());
        if (std::string value; in.readNString(value))
            addField(type, std::move(value));
    }
    // Version 6 ends here and 7 goes on. For an older stream the zoom id and the records keep the
    // values they had.
    if (version > LAST_VERSION_WITHOUT_RECORDS)
        readRecords(in);
    return true;
}

void MapObject::readRecords(IO::InputStream& in)
{
    zoomId_ = static_cast<unsigned>(in.readInt());
    readIfPresent(in, houses_);
    // Phones and features are replaced even by an empty list, unlike the three optional records
    // around them.
    phones_ = IO::readRecords<Annotation::OrganizationPhone>(in);
    features_ = IO::readRecords<Annotation::Feature>(in);
    readIfPresent(in, rating_);
    readIfPresent(in, hours_);
}

} // namespace Orvik
