#pragma once

#include "common/src/tasking/TaskHolder.h"
#include "dictova/sound/Encoder.h"

#include <deque>
#include <functional>

namespace Dictova {

class RecognizeRequest;

/// Has blocks encoded on the shared worker, one task at a time, so they stay in order and the encoder needs no lock.
/// Main thread only. Destroying it cancels it.
class ParallelEncoder {
public:
    using Callback = std::function<void(Sound::SoundDataBuffer::SharedPtr)>;

    /// Writes the bytes to a streamed request as they come, and closes that at the end.
    ParallelEncoder(vboost::shared_ptr<Sound::Encoder> encoder, vboost::shared_ptr<RecognizeRequest> request);

    /// Hands over the whole stream at the end, if there is a callback; no bytes if nothing was written. The callback
    /// may destroy this object.
    ParallelEncoder(vboost::shared_ptr<Sound::Encoder> encoder, Callback outputCallback);

    void write(Sound::SoundDataBuffer::SharedPtr block);

    /// The end comes inside this call if no block is waiting, and later otherwise.
    void closeWrite();

    /// Stops the block being encoded, and with it the encoder: nothing more is written or handed over. Between blocks
    /// it does nothing.
    void cancel();

private:
    void taskQueueStep();
    void taskDone();
    void finish();
    void feedRequest();

    const vboost::shared_ptr<Sound::Encoder> encoder_;
    const vboost::shared_ptr<RecognizeRequest> request_;
    const Callback outputCallback_;
    std::deque<Sound::SoundDataBuffer::SharedPtr> queue_;
    Tasking::TaskHolder currentTask_{true};
    bool hasData_ = false;
    bool closed_ = false;
    bool cancelled_ = false;
};

} // namespace Dictova
