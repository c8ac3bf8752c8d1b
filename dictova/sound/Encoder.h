#pragma once

#include "dictova/sound/SoundData.h"

namespace Sound {

/// Takes PCM blocks of one format and gives a stream of bytes. For one thread at a time.
class Encoder {
public:
    static constexpr size_t ALL = SIZE_MAX;

    virtual ~Encoder() = default;

    virtual void write(const SoundDataBuffer& block) = 0;

    /// Takes at most `size` of the bytes that are ready.
    [[nodiscard]] virtual SoundDataBuffer read(size_t size) = 0;

    /// Makes the rest of the stream ready.
    virtual void closeWrite() = 0;
};

} // namespace Sound
