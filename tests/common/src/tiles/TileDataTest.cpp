/*
 * Checks how a tile blob is turned into a tile: the header in front of the payload, the choice of
 * decoder by layer, the fade-in and format check shared by tiles, and the reading of metadata XML.
 * Blobs are built by fixtures and go through decodeTile, so a bad header, a wrong payload and an
 * incomplete document all show up as a null tile. Small XML builders and the replacement of single
 * element names supply the broken variants.
 */
#include "common/src/io/Gzip.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/render/Image.h"
#include "common/src/tiles/DataFactory.h"
#include "common/src/tiles/MetaData.h"
#include "common/src/tiles/Raster.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Texts.h"
#include "tests/support/graphics/Picture.h"
#include "tests/support/tiles/TileFixtures.h"

#include <gmock/gmock.h>

namespace {

using Testing::replaced;

using namespace Orvik;
using namespace Testing;
using testing::ElementsAre;
using testing::Pair;

// Packs the XML with gzip before the header goes on. The cast keeps null as null, so callers can
// test for a blob that gave no tile; it is unchecked and relies on this layer decoding to
// MetaData.
vboost::shared_ptr<MetaData> metadataOf(const std::string& xml)
{
    const IO::Bytes blob = tileBlob(IO::Zip::gzip(IO::asBytes(xml)));
    return vboost::static_pointer_cast<MetaData>(decodeTile({0, 0, 0, TL_METADATA}, blob));
}

TEST(TileHeader, NeedsItsMagicItsFormatASizeAndAllItsBytes)
{
    // Version and size have their top bit set, so reading either as a signed number would turn it
    // negative.
    const IO::Bytes good = tileBlob({}, {.version = 0xFFFE, .scale = 200, .size = 0x80000001});
    const TileHeader header = TileHeader::of(good);
    EXPECT_TRUE(TileHeader::check(header));
    EXPECT_EQ(header.dataVersion(), 0xFFFE);
    EXPECT_EQ(header.scale(), 200);
    EXPECT_EQ(header.size(), 0x80000001);

    // The first eight bytes hold the magic and the format. Each round damages one byte of a fresh
    // copy, so no byte of them can go unchecked.
    for (size_t damaged = 0; damaged < 8; ++damaged) {
        IO::Bytes blob = good;
        ++blob[damaged];
        EXPECT_FALSE(TileHeader::check(TileHeader::of(blob))) << "byte " << damaged;
    }
    EXPECT_FALSE(TileHeader::check(TileHeader::of(tileBlob({}, {.size = 0}))));
    // A header takes 38 bytes; with 37 the last one is missing.
    EXPECT_FALSE(TileHeader::check(TileHeader::of(std::span(good).first(37))));
}

TEST(DataFactory, EachLayerDecodesOnlyItsOwnKindOfPayload)
{
    const Picture picture = Picture::quartered(16, 8);
    const IO::Bytes png = tileBlob(picture.png());
    const IO::Bytes jpeg = tileBlob(picture.jpeg());
    // Plain XML here, gzipped XML in metadataOf: the metadata layer reads both.
    const IO::Bytes xml = tileBlob(IO::asBytes(metadataXml("")));
    const LogCapture log;
    // Runs over every layer, so those without a decoder of their own are shown to turn down all
    // three payloads.
    for (int layer = 0; layer < TILE_LAYER_COUNT; ++layer) {
        const TileID id{3, 5, 17, layer};
        EXPECT_EQ(decodeTile(id, png) != nullptr, layer == 1 || layer == 3) << id;
        EXPECT_EQ(decodeTile(id, jpeg) != nullptr, layer == 2) << id;
        EXPECT_EQ(decodeTile(id, xml) != nullptr, layer == 4) << id;
    }
    EXPECT_TRUE(log.contains("Bad image."));

    const auto raster = vboost::static_pointer_cast<Raster>(decodeTile({3, 5, 17, TL_MAP}, png));
    // At zoom 17 a tile is 8192 units wide, so column 3 starts at 24576 and row 5 at 40960.
    EXPECT_EQ(raster->getPosition(), Vertex2i(24576, 40960));
    // The picture is 16 by 8, so a height of 8 also shows that the sides are not swapped.
    EXPECT_EQ(raster->getImage()->getHeight(), 8U);
    // The same picture without a tile header is not a tile.
    EXPECT_EQ(decodeTile({3, 5, 17, TL_MAP}, picture.png()), nullptr);
}

TEST(Tile, FadesInOverAFifthOfASecond)
{
    const auto tile = DataFactory::createTile(nullptr, {0, 0, 0, TL_MAP});
    tile->initFromMainThread();
    // The values are read before each step of 100 ms, that is at 0, 100, 200 and 300 ms. Half way
    // gives 99 and not 100 because of rounding down, and after 200 ms the layer's alpha is reached
    // and not exceeded.
    for (const int expected : {0, 99, 200, 200}) {
        tile->setLayerAlpha(200);
        EXPECT_EQ(tile->getAlpha(), expected);
        tile->update(100);
    }
}

TEST(Tile, AFormatCheckComparesTheMagicAsACStringOfAtMostFourCharacters)
{
    const auto check = [](std::string_view magicBytes, std::string_view magic) {
        IO::Bytes bytes(magicBytes.begin(), magicBytes.end());
        // The format number 7 follows the four magic bytes as a little-endian integer.
        bytes.insert(bytes.end(), {7, 0, 0, 0});
        IO::ByteArrayInputStream stream(bytes);
        return Tile::checkFormat(&stream, magic, 7);
    };
    using namespace std::string_view_literals;
    const struct {
        std::string_view read;
        std::string_view magic;
        bool matches;
    } cases[] = {
        {"TILE", "TILE", true},  {"TILE", "TILES", true}, {"TILX", "TILE", false},
        {"AB\0x"sv, "AB", true}, {"ABCD", "AB", false},   {"\0xyz"sv, "", true},
    };
    for (const auto& [read, magic, matches] : cases)
        EXPECT_EQ(check(read, magic), matches) << magic;
}

TEST(MetaData, AFeatureIsOnWhenItsTextBeginsWithOne)
{
    const auto tile = metadataOf(metadataXml("<routing>10</routing><routeguidance>true</routeguidance><streetview/>"
                                             "<vmap>1</vmap><gps_buses>0</gps_buses>",
                                             "<feature_settings><voice><asr>ours</asr></voice></feature_settings>"));
    // Only the texts "10" and "1" begin with a one; "true", "0" and an empty element leave their
    // feature off. Numbers outside the known features, from -1 up to 39, answer false.
    for (int feature = -1; feature < 40; ++feature)
        EXPECT_EQ(tile->isFeatureAvailable(MetaData::Feature{feature}), feature == 0 || feature == 4) << feature;
    EXPECT_EQ(tile->getAsr(), "ours");
}

TEST(MetaData, IsNoTileWithoutEachElementOnTheWayToItsFeatures)
{
    // Each round renames one element on the path, leaving everything inside it intact, and that
    // alone must give no tile.
    for (const char* element : {"vmaps:vmaps", "GeoObjectCollection", "metaDataProperty", "AnyMetaData", "features"})
        EXPECT_EQ(metadataOf(replaced(metadataXml("", "", stopXml("1")), element, "other")), nullptr) << element;
}

TEST(MetaData, IsNoTileWhenItUnpacksBeyondItsCap)
{
    const std::string xml = metadataXml("<routing>1</routing>");
    const auto decodedAtSize = [&](size_t size) {
        return decodeTile({0, 0, 0, TL_METADATA}, tileBlob(IO::toBytes(gzippedToSize(xml, size))));
    };
    const LogCapture log;
    // The cap applies to the unpacked size and includes its last byte: exactly the cap is
    // accepted, one byte more is not, however small the packed blob is.
    EXPECT_NE(decodedAtSize(MetaData::UNPACKED_CAP.bytes), nullptr);
    EXPECT_EQ(decodedAtSize(MetaData::UNPACKED_CAP.bytes + 1), nullptr);
    EXPECT_TRUE(log.contains("SizeCap::admits()[tile metadata of"));
}

TEST(MetaData, ListsUrbanStopsWithTheirRoutes)
{
    const auto route = [](const std::string& type, const std::string& name) {
        return "<mt:Transport><mt:type>" + type + "</mt:type><mt:name>" + name + "</mt:name></mt:Transport>";
    };
    std::string objects = stopXml("a", "20.6 52.7", route("bus", "7") + route("tram", "") + route("bus", "2"));
    // Each of these stops lacks one thing that a stop needs, so all five are left out of the list.
    for (const char* needed : {"urban", "station", "mt:id", "gml:name", "gml:pos"})
        objects += replaced(stopXml("dropped"), needed, "other");
    // Numbers that cannot be used do not drop the stop; it is placed at the middle of the map, 1
    // << 30 on both axes.
    objects += stopXml("b", "nan inf");

    const auto tile = metadataOf(metadataXml("", "", objects));
    ASSERT_EQ(tile->getStations().size(), 2U);
    const Transport::Station& first = *tile->getStations()[0];
    EXPECT_EQ(first.id, "a");
    EXPECT_EQ(first.name, "Stop a");
    // The position text gives longitude before latitude.
    EXPECT_NEAR(CoordConversion::toLL({first.x, first.y}).lat, 52.7, 1e-3);
    EXPECT_NEAR(CoordConversion::toLL({first.x, first.y}).lon, 20.6, 1e-3);
    // Routes are grouped by type and keep their order in the document, 7 before 2. The tram has no
    // name, so neither it nor its type appears.
    EXPECT_THAT(first.transports, ElementsAre(Pair("bus", ElementsAre("7", "2"))));

    const Transport::Station& unreadable = *tile->getStations()[1];
    EXPECT_NEAR(unreadable.x, 1 << 30, 256);
    EXPECT_NEAR(unreadable.y, 1 << 30, 256);
}

} // namespace
