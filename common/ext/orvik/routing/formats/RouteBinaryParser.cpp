/*
 * Reads one route from a binary block: a header, then segments, each with a street name and a run
 * of polylines. Segments and polylines are both closed by a zero tag, not announced by a count.
 * BlockReader moves through the block once and throws when a read or a skip would pass its end;
 * parse() turns that into a null route, so callers see no exception.
 */
#include "common/ext/orvik/routing/formats/RouteBinaryParser.h"

#include "common/src/io/MemoryStreams.h"

namespace Orvik::Routing {

namespace {

constexpr std::string_view MAGIC = "VRTE";
constexpr uint16_t CLOSING_TAG = 0;
constexpr int64_t UNREAD_HEADER_BYTES = 4;
constexpr int64_t UNREAD_POLYLINE_BYTES = 10;
constexpr int64_t ALIGNMENT_BYTES = 4;
// A delta is a signed 16-bit number, so a relative point lies at most about 0.33 degrees from its
// base.
constexpr float DELTAS_PER_DEGREE = 100000;

enum PointEncoding : uint16_t { ABSOLUTE = 1, RELATIVE = 3 };

/// Throws IO::Exception on reaching beyond the block.
class BlockReader {
public:
    explicit BlockReader(IO::ByteSpan block) : block_(block), in_(block) { in_.enableExceptions(); }

    Route::SharedPtr readRoute()
    {
        skip(MAGIC.size());
        const uint32_t headerBytes = readUnsigned();
        skip(UNREAD_HEADER_BYTES);
        auto route = vboost::make_shared<Route>();
        route->setLength(in_.readInt());
        route->setDuration(in_.readInt() * NANOSECONDS_PER_SECOND);
        // `headerBytes` counts from the start of the block, magic included. 20 bytes have gone by
        // here, so a header of 32 leaves 12 to pass over.
        skip(headerBytes - in_.tell());
        // Uses up the tag in front of each segment; any value but zero starts one.
        while (readUnsignedShort() != CLOSING_TAG)
            route->getSegmentList().push_back(readSegment());
        return route;
    }

private:
    RouteSegment::SharedPtr readSegment()
    {
        auto segment = vboost::make_shared<RouteSegment>();
        segment->setActionCode(readUnsignedShort());
        segment->setStreet(std::string(readPaddedText()));
        while (RoutePolyline::SharedPtr polyline = readPolyline())
            segment->addPolyLine(std::move(polyline));
        return segment;
    }

    /// Empty for the closing record, which has every field but the points.
    RoutePolyline::SharedPtr readPolyline()
    {
        const uint16_t tag = readUnsignedShort();
        const uint16_t encoding = readUnsignedShort();
        const uint16_t count = readUnsignedShort();
        skip(UNREAD_POLYLINE_BYTES);
        const LatLon base = readPoint(ABSOLUTE, {});
        readPaddedText();
        // Tested only after the fields have been read, so that the stream stands just behind the
        // closing record.
        if (tag == CLOSING_TAG)
            return nullptr;

        // Points of an unknown encoding take no room, so a small block could otherwise ask for any amount of memory.
        pointCount_ += count;
        // The sum runs over the whole block. An absolute point takes 8 bytes and a relative one 4,
        // so points that are really there never outnumber the bytes.
        if (pointCount_ > block_.size())
            in_.handleBadState();
        auto polyline = vboost::make_shared<RoutePolyline>();
        for (unsigned i = 0; i < count; ++i)
            polyline->addPoint({readPoint(encoding, base), 0});
        return polyline;
    }

    LatLon readPoint(uint16_t encoding, const LatLon& base)
    {
        if (encoding == ABSOLUTE)
            return {in_.readFloat(), in_.readFloat()};
        // Each point counts from the polyline's base, not from the point before it: a delta of 250
        // adds 0.0025 degrees to the base.
        if (encoding == RELATIVE)
            return {base.lat + readDelta(), base.lon + readDelta()};
        return {};
    }

    std::string_view readPaddedText()
    {
        const int64_t length = readUnsigned();
        const auto start = static_cast<size_t>(in_.tell());
        // Rounds up to whole groups of four: a text of 5 bytes takes 8, and an empty one takes
        // none. The skip also throws if the text would pass the end, so it must come before the
        // subspan.
        skip((length + ALIGNMENT_BYTES - 1) / ALIGNMENT_BYTES * ALIGNMENT_BYTES);
        return IO::asText(block_.subspan(start, static_cast<size_t>(length)));
    }

    void skip(int64_t bytes)
    {
        if (bytes > in_.available())
            in_.handleBadState();
        in_.seek(bytes, KD_SEEK_CUR);
    }

    float readDelta() { return static_cast<float>(in_.readShort()) / DELTAS_PER_DEGREE; }
    uint16_t readUnsignedShort() { return static_cast<uint16_t>(in_.readShort()); }
    uint32_t readUnsigned() { return static_cast<uint32_t>(in_.readInt()); }

    IO::ByteSpan block_;
    IO::ByteArrayInputStream in_;
    size_t pointCount_ = 0;
};

} // namespace

Route::SharedPtr RouteBinaryParser::parse(IO::ByteSpan block)
{
    if (!IO::asText(block).starts_with(MAGIC))
        return nullptr;
    try {
        Route::SharedPtr route = BlockReader(block).readRoute();
        // A route without segments gives the same null as a damaged block.
        return route->getSegmentList().empty() ? nullptr : route;
    } catch (const IO::Exception&) {
        return nullptr;
    }
}

} // namespace Orvik::Routing
