#pragma once

#include "common/src/math/Vertex.h"
#include "common/src/simulator/Ticker.h"
#include "pal/core/EventData.h"

namespace Simulator {

/// A source of made-up fixes. It is playing for as long as it holds a share of the ticker. Main thread only.
class Player {
public:
    using FixSink = std::function<void(const KDGpsFixVRL&)>;

    Player(Ticker& ticker, FixSink sink) : ticker_(ticker), sink_(std::move(sink)) {}
    virtual ~Player() = default;

    [[nodiscard]] bool isPlaying() const { return share_ != nullptr; }
    void stopPlaying() { share_.reset(); }
    virtual void update(Pal::Nanoseconds dt) = 0;

protected:
    void startPlaying() { share_ = ticker_.takeShare(); }
    void post(const KDGpsFixVRL& fix) const { sink_(fix); }

private:
    Ticker& ticker_;
    FixSink sink_;
    Ticker::Share share_;
};

/// Turns a place that moves over the map into a fix a second, with the configured random errors.
class LocationPlayer : public Player {
public:
    using Player::Player;

    void update(Pal::Nanoseconds dt) override;

    /// Adds an error in [-degrees, degrees), unless the course is negative.
    [[nodiscard]] static float addDeviation(float course, int degrees);

    /// Adds an error in [-centimetres, centimetres) along each axis.
    [[nodiscard]] static Vertex2i addDeviation(const Vertex2i& position, int centimetres);

protected:
    Vertex2i position_{};
    int speed_ = -1;    ///< Units of the map plane a second; negative when there is none.
    float course_ = -1; ///< Negative when there is none.

private:
    Pal::Nanoseconds sinceLastFix_{}; ///< It carries over from one playback to the next.
};

} // namespace Simulator
