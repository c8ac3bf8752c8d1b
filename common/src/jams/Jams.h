#pragma once

#include "common/src/tiles/Data.h"

#include <chrono>
#include <string>
#include <vector>

/// One reply of the traffic server. Its position is the centre of the area that was asked for.
/// Filled once, on the worker; from then on any thread may read it.
class Jams : public Data {
public:
    /// The numbers cross JNI.
    enum class InformerColor : int { UNKNOWN = 0, NONE = 1, GREEN = 2, YELLOW = 3, RED = 4 };

    /// The traffic score of a town.
    struct Informer {
        Vertex2i position;
        InformerColor color = InformerColor::NONE;
        int value = 0;
        std::string text;
    };

    /// A line of traffic, in the direction of travel.
    struct Track {
        [[nodiscard]] int length() const { return cumulativeLengths.empty() ? 0 : cumulativeLengths.back(); }
        [[nodiscard]] int distanceToStartOf(size_t segment) const
        {
            return segment == 0 ? 0 : cumulativeLengths[segment - 1];
        }

        /// At least one.
        std::vector<Vertex2i> points;
        /// For each segment, the distance from the first point to its end.
        std::vector<int> cumulativeLengths;
        uint32_t opaque = 0;
        /// Among lines of one z-order, the greater is drawn first.
        int order = 0;
        /// Selects the style.
        int level = 0;
    };

    /// Counted from the arrival of the reply.
    struct Periods {
        /// When to ask again; never, unless positive.
        std::chrono::seconds expiration{};
        /// How long the lines may be shown again from a cache.
        std::chrono::seconds displayLifetime{};
        std::chrono::seconds informerLifetime{};
    };

    /// Leaves out tracks that have no points, or are too long to measure in 32 bits.
    bool initFromStream(IO::InputStream* stream) override;

    [[nodiscard]] const std::vector<Track>& getTracks() const { return tracks_; }
    [[nodiscard]] const std::vector<Informer>& getInformers() const { return informers_; }
    [[nodiscard]] const Periods& getPeriods() const { return periods_; }

    /// Replaces `out` with the part of the track between two distances along it; empty unless
    /// 0 <= `from` < `to` <= the track's length.
    static void getPointsOnTrack(const Track& track, int from, int to, std::vector<Vertex2i>& out);

    /// In world units; saturates.
    [[nodiscard]] static int64_t distanceBetween(const Vertex2i& a, const Vertex2i& b);

protected:
    std::vector<Track> tracks_;

private:
    std::vector<Informer> informers_;
    Periods periods_;
};
