/*
 * Turns a settings string into a configured detector, and holds the duration check and the framing
 * loop that detectors share. The string is parsed into a map, which first selects the engine and
 * is then handed to it pair by pair, engine keys included. Bad settings are logged and passed
 * over, so creation still yields a detector.
 */
#include "dictova/vad/VoiceActivityDetector.h"

#include "dictova/Settings.h"
#include "dictova/vad/BufferedVAD.h"
#include "dictova/vad/VoiceActivityDetectorWebRTC.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <map>

namespace Dictova {
namespace {

using Parameters = std::map<std::string, std::string>;

constexpr std::string_view BUFFERED_ENGINE = "buffered";
constexpr std::string_view FRAME_ENGINE = "wrtc";

/// Far longer than any utterance.
constexpr int MAX_DURATION_MS = 600'000;

Parameters parseParameters(std::string_view settings)
{
    Parameters parameters;
    for (const std::string_view item : Text::split(settings, ';')) {
        const auto parts = Text::split(item, '=');
        // An item with two or more "=" is dropped whole. A key without "=" gets an empty value,
        // and a repeated key keeps its last one.
        if (parts.size() > 2)
            kdLogFormatMessage("Bad VAD parameter setting: %s", std::string(item).c_str());
        else if (!item.empty())
            parameters[normalizeKey(parts[0])] = parts.size() == 2 ? parts[1] : "";
    }
    return parameters;
}

vboost::shared_ptr<VoiceActivityDetector> createEngine(const Parameters& parameters)
{
    const auto valueOf = [&](const char* key, std::string_view fallback) {
        return parameters.contains(key) ? parameters.at(key) : std::string(fallback);
    };
    const std::string engine = valueOf("engine", BUFFERED_ENGINE);
    if (engine == FRAME_ENGINE)
        return FrameVAD::create(engine);
    if (engine == BUFFERED_ENGINE)
        return vboost::make_shared<BufferedVAD>(FrameVAD::create(valueOf("subengine", "")));
    kdLogFormatMessage("Unknown engine name for VoiceActivityDetector: %s", engine.c_str());
    // The "subengine" setting is not consulted on this path.
    return vboost::make_shared<BufferedVAD>(FrameVAD::create(""));
}

} // namespace

vboost::shared_ptr<VoiceActivityDetector> VoiceActivityDetector::create(std::string_view settings)
{
    const Parameters parameters = parseParameters(settings);
    auto detector = createEngine(parameters);
    // Pairs arrive in the sorted order of their keys, not in the order they were written.
    for (const auto& [key, value] : parameters)
        detector->setParameter(key, value);
    return detector;
}

void VoiceActivityDetector::setDuration(int& milliseconds, const std::string& key, const std::string& value, int minMs)
{
    // Text that does not parse counts as 0, which is rejected whenever `minMs` is positive; the
    // old duration then stays.
    const int parsed = Text::parseInt(value).value_or(0);
    if (parsed >= minMs && parsed <= MAX_DURATION_MS)
        milliseconds = parsed;
    else
        kdLogFormatMessage("Bad VAD parameter setting: %s=%s", key.c_str(), value.c_str());
}

vboost::shared_ptr<FrameVAD> FrameVAD::create(const std::string& subengine)
{
    if (!subengine.empty() && subengine != FRAME_ENGINE)
        kdLogFormatMessage("Unknown subengine type for FrameVAD: %s", subengine.c_str());
    return vboost::make_shared<VoiceActivityDetectorWebRTC>();
}

void FrameVAD::process(const Sound::SoundDataBuffer& block)
{
    const size_t frameBytes = getFrameSizeInBytes();
    const size_t stepBytes = getFrameStepInBytes();
    // With frames and steps of 320 bytes, a block of 960 gives two frames, at 0 and 320. The
    // strict comparison also keeps `subspan` within bounds, as a step is never longer than a
    // frame. A block too short for a frame leaves the last decision standing.
    for (std::span<const uint8_t> rest = block.data; rest.size() > frameBytes; rest = rest.subspan(stepBytes))
        speech_ = processFrame(rest.first(frameBytes));
}

} // namespace Dictova
