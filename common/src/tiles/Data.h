#pragma once

#include "common/src/view/Positionable.h"

#include <cstdint>

namespace IO {
class InputStream;
}

/// Something with a place on the map that is decoded on the worker thread and then lives on the main thread.
class Data : public Positionable {
public:
    static constexpr uint8_t OPAQUE_ALPHA = 255;

    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    virtual ~Data() = default;

    /// On the worker, before any other thread sees the object. After false the object is of no use.
    virtual bool initFromStream(IO::InputStream* stream) = 0;

    /// On the main thread, after `initFromStream`.
    virtual bool initFromMainThread() = 0;

    void setAlpha(uint8_t alpha) { alpha_ = alpha; }
    [[nodiscard]] uint8_t getAlpha() const { return alpha_; }

private:
    uint8_t alpha_ = OPAQUE_ALPHA;
};
