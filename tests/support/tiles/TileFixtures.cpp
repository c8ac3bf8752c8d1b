/*
 * Assembles binary tiles and metadata XML for the decoder, and lets a test play the part of a tile
 * manager by choosing the result of each queued request.
 */
#include "tests/support/tiles/TileFixtures.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/tiles/DataFactory.h"

#include <ostream>

std::ostream& Orvik::operator<<(std::ostream& stream, const TileID& id)
{
    return stream << '(' << id.x << ", " << id.y << ", zoom " << id.zoom << ", layer " << id.layer << ')';
}

namespace Testing {

IO::Bytes tileBlob(IO::ByteSpan payload, const HeaderFields& fields)
{
    IO::Bytes blob = {'V', 'T', 'L', 'D', 1, 0, 1, 0};
    // Writes the low bytes first: 300 in two bytes becomes 2C 01. Higher bytes are dropped.
    const auto append = [&blob](uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte)
            blob.push_back(static_cast<uint8_t>(value >> (8 * byte)));
    };
    // The counter is wider than a byte so that it can pass 0xFF and end the loop.
    for (uint32_t checksumByte = 0xF0; checksumByte <= 0xFF; ++checksumByte)
        append(checksumByte, 1);
    append(static_cast<uint32_t>(fields.version), 2);
    append(0, 4);
    // The scale is stored as its distance from 100: 150 is written as 50, and 90 as -10, the bytes
    // F6 FF.
    append(static_cast<uint32_t>(fields.scale - 100), 2);
    append(0, 2);
    // This comes from the fields, not from the payload's length, so a test must set it, or may let
    // the two disagree. It ends a header of 38 bytes.
    append(fields.size, 4);
    blob.insert(blob.end(), payload.begin(), payload.end());
    return blob;
}

std::string metadataXml(const std::string& features, const std::string& settings, const std::string& objects)
{
    // The pieces go in unescaped, so they must be well-formed XML if the whole is to be.
    return "<vmaps:vmaps><vmaps:GeoObjectCollection><gml:metaDataProperty><vmaps:AnyMetaData><features>" + features +
           "</features>" + settings + "</vmaps:AnyMetaData></gml:metaDataProperty><gml:featureMembers>" + objects +
           "</gml:featureMembers></vmaps:GeoObjectCollection></vmaps:vmaps>";
}

std::string stopXml(const std::string& id, const std::string& position, const std::string& transports)
{
    return "<vmaps:GeoObject><gml:name>Stop " + id + "</gml:name><gml:Point><gml:pos>" + position +
           "</gml:pos></gml:Point><gml:metaDataProperty><vmaps:AnyMetaData><type>station</type></vmaps:AnyMetaData>"
           "<mt:StopMetaData><mt:id>" +
           id + "</mt:id><mt:type>urban</mt:type>" + transports +
           "</mt:StopMetaData></gml:metaDataProperty></vmaps:GeoObject>";
}

vboost::shared_ptr<Tile> decodeTile(const Orvik::TileID& id, const IO::Bytes& blob)
{
    IO::ByteArrayInputStream stream(blob);
    return DataFactory::createTile(&stream, id);
}

void ScriptedTileManager::finish(Orvik::TileLoadingResult result, vboost::shared_ptr<Tile> tile)
{
    // A finished request leaves the queue before it is reported, so code that reacts to the report
    // already sees the queue without it. With an empty queue, both branches throw.
    const RequestPtr request = result == Orvik::TileLoadingResult::OUTDATED ? queued.at(0) : take();
    request->result = result;
    request->tile = std::move(tile);
    report(request);
    // An outdated request stays queued, and would otherwise keep the tile alive until its next
    // result.
    request->tile.reset();
}

} // namespace Testing
