/*
 * Turns XML map descriptions into records, and writes and reads the same records in a binary form.
 * In both forms the calls nest: a list builds its maps, and a map builds its data sources. The
 * binary form carries no field names, so each `readFromStream` must take the fields in the order
 * and with the types that its `writeToStream` used. A change to one side needs the same change to
 * the other, and data written earlier then no longer reads correctly.
 */
#include "offline/Hierarchy.h"

#include "common/src/io/Collections.h"
#include "common/src/io/XmlUtils.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <charconv>

namespace CacheDownload::Hierarchy {

namespace {

namespace Xml = Util::XmlUtils;

uint64_t byteCountOf(const TiXmlElement* element, const char* tag)
{
    const std::string text = Xml::getChildText(element, tag);
    const std::string_view digits = Text::trim(text);
    uint64_t count = 0;
    // Stops at the first character that is no digit, so "12 MB" gives 12. On failure `count` keeps
    // its 0: so it is for empty text, "-5" or a number beyond 64 bits.
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return count;
}

/// A count of items that follow. Nothing when it is negative, or more than the bytes that are left.
std::optional<int32_t> readItemCount(IO::InputStream& in)
{
    const int32_t count = in.readInt();
    // Each record takes at least one byte, so with 40 bytes left after the count, a count of 41
    // cannot be true.
    return count >= 0 && count <= in.available() ? std::optional(count) : std::nullopt;
}

template <class Record>
std::vector<Record> readList(IO::InputStream& in)
{
    const auto count = readItemCount(in);
    // A refused count yields an empty list, just as a count of 0 does; only the stream's state
    // tells them apart.
    if (!count)
        in.handleBadState();
    std::vector<Record> records;
    // The record at which the stream fails stays in the list, partly filled, so callers must check
    // the stream before they use the result.
    for (int32_t left = count.value_or(0); left > 0 && !in.hasFailed(); --left)
        records.emplace_back().readFromStream(in);
    return records;
}

} // namespace

Datasource Datasource::createFromXml(const TiXmlElement* element, int version, const std::string& versionName)
{
    // The version comes from the enclosing map, since the XML states it once for all of a map's
    // data sources.
    return {.id = Xml::getIntAttr(element, "id", 0),
            .defaultFlag = Xml::getIntAttr(element, "default", 0),
            .title = Xml::getChildText(element, "title"),
            .subtitle = Xml::getChildText(element, "subtitle"),
            .url = Xml::getChildText(element, "url"),
            .downloadSize = byteCountOf(element, "downloadsize"),
            .size = byteCountOf(element, "size"),
            .version = version,
            .versionName = versionName};
}

void Datasource::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(id);
    out.writeInt(defaultFlag);
    out.writeString(title);
    out.writeString(subtitle);
    out.writeString(url);
    out.writeULongLong(downloadSize);
    out.writeULongLong(size);
    out.writeInt(version);
    out.writeString(versionName);
}

// Leaves `files` as it was, so a source that lists files does not equal its copy read into a fresh
// record.
void Datasource::readFromStream(IO::InputStream& in)
{
    id = in.readInt();
    defaultFlag = in.readInt();
    title = in.readString();
    subtitle = in.readString();
    url = in.readString();
    downloadSize = in.readULongLong();
    size = in.readULongLong();
    version = in.readInt();
    versionName = in.readString();
}

Map Map::createFromXml(const TiXmlElement* element)
{
    Map map{.id = Xml::getIntAttr(element, "id", 0),
            .layer = Xml::getChildText(element, "layer"),
            .title = Xml::getChildText(element, "title"),
            .subtitle = Xml::getChildText(element, "subtitle")};

    const std::string center = Xml::getChildText(element, "center");
    std::string_view numbers = center;
    // Each call takes its number off the front of the view, so the second pass reads the next one;
    // an unreadable coordinate becomes 0.
    for (float& coordinate : map.center)
        coordinate = Text::takeFloat(numbers).value_or(0);

    const int version = Xml::getValueAsInt(Xml::child(element, "version"));
    const std::string versionName = Xml::getChildText(element, "versionname");
    for (const TiXmlElement* source : Xml::children(Xml::child(element, "datasources"), "datasource"))
        map.datasources.push_back(Datasource::createFromXml(source, version, versionName));
    // A single source may also stand directly under the map; where both forms occur, it follows
    // those of the group.
    if (const TiXmlElement* source = Xml::child(element, "datasource"))
        map.datasources.push_back(Datasource::createFromXml(source, version, versionName));
    return map;
}

std::optional<Map> Map::parse(IO::ByteSpan description)
{
    TiXmlDocument document;
    if (!Xml::load(IO::asText(description), document))
        return std::nullopt;
    Map map = createFromXml(Xml::child(&document, "map"));
    return map.datasources.empty() ? std::nullopt : std::optional(std::move(map));
}

void Map::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(id);
    out.writeString(layer);
    for (const float coordinate : center)
        out.writeFloat(coordinate);
    out.writeString(title);
    out.writeString(subtitle);
    IO::writeRecords(out, datasources);
}

void Map::readFromStream(IO::InputStream& in)
{
    id = in.readInt();
    layer = in.readString();
    for (float& coordinate : center)
        coordinate = in.readFloat();
    title = in.readString();
    subtitle = in.readString();
    datasources = readList<Datasource>(in);
}

MapList MapList::createFromXml(const TiXmlElement* root)
{
    MapList list;
    // A map without data sources is kept here, whereas `Map::parse` refuses it.
    for (const TiXmlElement* map : Xml::children(root, "map"))
        list.maps.push_back(Map::createFromXml(map));
    return list;
}

void MapList::writeToStream(IO::OutputStream& out) const
{
    IO::writeRecords(out, maps);
}

void MapList::readFromStream(IO::InputStream& in)
{
    maps = readList<Map>(in);
}

Index MapList::indexMapList() const
{
    Index index;
    for (const Map& map : maps) {
        // The key pairs both ids, so maps 1 and 2 may each have a source 5. The index holds
        // copies, which later changes to the list do not reach.
        for (const Datasource& source : map.datasources)
            index[{map.id, source.id}] = source;
    }
    return index;
}

} // namespace CacheDownload::Hierarchy
