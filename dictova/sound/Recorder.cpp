/*
 * Creates the microphone recorder and hands captured PCM to the listeners as shared blocks.
 */
#include "dictova/sound/Recorder.h"

#include "dictova/sound/RecorderAL.h"

namespace Sound {

vboost::shared_ptr<Recorder> Recorder::createRecorder()
{
    return vboost::make_shared<AL::RecorderAL>();
}

void Recorder::deliver(std::vector<uint8_t> pcm)
{
    const SoundDataBuffer::SharedPtr block =
        vboost::make_shared<SoundDataBuffer>(SoundDataBuffer::mono16(sampleRate, std::move(pcm)));
    // Keeps a shared recorder alive during the calls; null if no shared_ptr owns it.
    const auto self = weak_from_this().lock();
    listeners.notify(&RecorderListener::onRecorderDataReceived, this, block);
}

} // namespace Sound
