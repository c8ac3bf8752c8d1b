/*
 * Applies the input as XML to both kinds of settings, then creates a detector from the settings
 * that result and runs it on the same bytes taken as sound.
 */
#include "common/src/io/Bytes.h"
#include "dictova/Settings.h"
#include "dictova/vad/VoiceActivityDetector.h"
#include "fuzz/Fuzz.h"
#include "pal/core/Arithmetic.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml = IO::asText({data, size});
    Dictova::RecognizerSettings().updateFromXml(xml, "voice");
    Dictova::DictovaSettings settings;
    settings.updateFromXml(xml, "voice");

    // The recorder lets no rate below 1 through. The input also serves as the sound.
    const auto block =
        Sound::SoundDataBuffer::mono16(std::max(1, Pal::saturate(settings.sampleRate)), {data, data + size});
    const auto vad = Dictova::VoiceActivityDetector::create(settings.vadSettings);
    // The format and the start come before any sound, because the WebRTC detector uses both when
    // it handles noise and frames.
    vad->setSoundDataInfo(block.info);
    vad->start();
    vad->processNoise(block);
    for (int i = 0; i < 8; ++i)
        vad->process(block);
    return 0;
}
