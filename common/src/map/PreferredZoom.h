#pragma once

#include <deque>
#include <optional>

namespace Maps {

/// The mean of the zooms that the user chose over the last minute of frames.
class PreferredZoom {
public:
    static constexpr float UNKNOWN = -1;

    [[nodiscard]] float get() const { return mean_; }

    /// Forgets the past.
    void reset(float zoom);

    /// `zoom` is sampled from now on.
    void choose(float zoom) { chosen_ = zoom; }
    void update(int ms);

private:
    std::optional<float> chosen_;
    std::deque<float> samples_;
    float mean_ = UNKNOWN;
    int sinceSampleMs_ = 0;
};

} // namespace Maps
