/*
 * Turns a traffic reply into tracks, informers and periods, and measures along the tracks. The
 * reply is an outer message whose tracks are themselves encoded messages, so each is parsed
 * separately and then converted by `toTrack`, which also sums up the distances from the track's
 * start. `getPointsOnTrack` later searches those sums to cut out a part of a line without
 * measuring it again.
 */
#include "common/src/jams/Jams.h"

#include "common/src/io/InputStream.h"
#include "common/src/jams/Jams.pb.h"
#include "common/src/math/Math.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

namespace Wire = proto::jams::v2;

constexpr const char* MAGIC = "JAMS";
constexpr int64_t MAX_LENGTH = std::numeric_limits<int>::max();

/// Parsing in one step would print to the standard error stream about missing fields.
bool parse(IO::ByteSpan bytes, google::protobuf::MessageLite& message)
{
    return message.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) && message.IsInitialized();
}

Jams::InformerColor toInformerColor(uint32_t code)
{
    // The wire counts from red to green while the enum counts from green to red, so a plain cast
    // would swap them: 1 on the wire is `RED`, which is 4 in the enum.
    switch (code) {
    case 1:
        return Jams::InformerColor::RED;
    case 2:
        return Jams::InformerColor::YELLOW;
    case 3:
        return Jams::InformerColor::GREEN;
    default:
        return Jams::InformerColor::NONE;
    }
}

/// Values beyond 2^31 - 1 become negative, and so count as no period.
std::chrono::seconds toPeriod(uint32_t seconds)
{
    return std::chrono::seconds(static_cast<int32_t>(seconds));
}

Vertex2i toVertex(const Wire::Point& point)
{
    return {point.x(), point.y()};
}

std::optional<Jams::Track> toTrack(const Wire::JamsTrack& wire)
{
    if (wire.points().empty())
        return std::nullopt;
    Jams::Track track;
    track.opaque = wire.opaque_1();
    track.order = static_cast<int>(wire.order());
    track.level = static_cast<int>(wire.level());
    track.points.reserve(static_cast<size_t>(wire.points_size()));
    // One entry for each segment, so a track of a single point has none and a length of 0. The
    // subtraction relies on the check for empty points above.
    track.cumulativeLengths.reserve(static_cast<size_t>(wire.points_size() - 1));

    int64_t length = 0;
    for (const Wire::Point& wirePoint : wire.points()) {
        const Vertex2i point = toVertex(wirePoint);
        if (!track.points.empty()) {
            // Points (0,0), (3,4) and (3,10) give the lengths 5 and 11.
            length += Jams::distanceBetween(track.points.back(), point);
            // Tested on the 64-bit sum before it is narrowed, so that the stored lengths stay in
            // range and never decrease.
            if (length >= MAX_LENGTH)
                return std::nullopt;
            track.cumulativeLengths.push_back(static_cast<int>(length));
        }
        track.points.push_back(point);
    }
    return track;
}

Vertex2i pointOnSegment(const Jams::Track& track, size_t segment, int distance)
{
    // Each end is weighted by the distance to the other one. On a segment from 5 to 11 a distance
    // of 8 gives the weights 3 and 3, hence the middle. The segment must not have zero length, or
    // the weights add up to 0 and the division fails.
    const int64_t before = distance - track.distanceToStartOf(segment);
    const int64_t after = track.cumulativeLengths[segment] - distance;
    const auto mix = [&](int start, int end) {
        return static_cast<int>((start * after + end * before) / (before + after));
    };
    const Vertex2i& start = track.points[segment];
    const Vertex2i& end = track.points[segment + 1];
    return {mix(start.x, end.x), mix(start.y, end.y)};
}

} // namespace

bool Jams::initFromStream(IO::InputStream* stream)
{
    const IO::Bytes reply = stream->readAll().value_or(IO::Bytes());
    // On an arena the copy of each encoded track costs no allocation, and all of them go at once.
    google::protobuf::Arena arena;
    auto* const message = google::protobuf::Arena::CreateMessage<Wire::Outline>(&arena);
    if (!parse(reply, *message) || std::strcmp(message->magic().c_str(), MAGIC) != 0)
        return false;

    // One message serves for every track, so its points are made once for the longest track, not once a point.
    auto* const wire = google::protobuf::Arena::CreateMessage<Wire::JamsTrack>(&arena);
    std::vector<Track> tracks;
    tracks.reserve(static_cast<size_t>(message->tracks_size()));
    for (const std::string& encoded : message->tracks()) {
        // A track that cannot be parsed fails the whole reply, whereas one that `toTrack` turns
        // down is merely left out. Parsing clears the message first, so nothing of the previous
        // track remains in it.
        if (!parse(IO::asBytes(encoded), *wire))
            return false;
        if (std::optional<Track> track = toTrack(*wire))
            tracks.push_back(std::move(*track));
    }
    // Stored only once every track has been parsed: a reply that fails leaves the object as it
    // was.
    tracks_ = std::move(tracks);

    const Wire::JamsMeta& meta = message->meta();
    periods_ = {.expiration = toPeriod(meta.expiration_seconds()),
                .displayLifetime = toPeriod(meta.display_lifetime_seconds()),
                .informerLifetime = toPeriod(meta.informer_lifetime_seconds())};
    for (const Wire::JamsInformer& informer : meta.informers()) {
        informers_.push_back({.position = toVertex(informer.position()),
                              .color = toInformerColor(informer.color()),
                              .value = static_cast<int>(informer.value()),
                              .text = informer.text()});
    }
    return true;
}

void Jams::getPointsOnTrack(const Track& track, int from, int to, std::vector<Vertex2i>& out)
{
    out.clear();
    if (from < 0 || from >= to || to > track.length())
        return;
    const std::vector<int>& lengths = track.cumulativeLengths;
    // A start that falls on a vertex belongs to the segment after it, and an end on a vertex to
    // the segment before it. So no vertex comes out twice and `pointOnSegment` never gets a
    // segment of zero length. With lengths 5 and 11, the part from 2 to 8 takes segments 0 and 1
    // and the vertex between them; the part from 5 to 11 takes segment 1 alone.
    const auto first = std::upper_bound(lengths.begin(), lengths.end(), from) - lengths.begin();
    const auto last = std::lower_bound(lengths.begin(), lengths.end(), to) - lengths.begin();

    out.push_back(pointOnSegment(track, static_cast<size_t>(first), from));
    out.insert(out.end(), track.points.begin() + first + 1, track.points.begin() + last + 1);
    out.push_back(pointOnSegment(track, static_cast<size_t>(last), to));
}

int64_t Jams::distanceBetween(const Vertex2i& a, const Vertex2i& b)
{
    // With each side cut to 2^31 - 1, the sum of the two squares stays below 2^63.
    const int64_t dx = std::min(std::abs(int64_t{a.x} - b.x), MAX_LENGTH);
    const int64_t dy = std::min(std::abs(int64_t{a.y} - b.y), MAX_LENGTH);
    return Math::sqrt(dx * dx + dy * dy);
}
