/*
 * Smooths the verdicts of a frame detector into the start and end of speech. start() turns the
 * window lengths into frame counts and sizes the history frames_, so parameters and sound format
 * must be set before it. process() then appends the verdicts of each block and compares the share
 * of speech frames in the recent window with a limit: on_ while waiting for speech, off_ while
 * waiting for its end.
 */
#include "dictova/vad/BufferedVAD.h"

#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <algorithm>
#include <limits>

namespace Dictova {
namespace {

constexpr char NOISE = '0';
constexpr char SPEECH = '1';

} // namespace

void BufferedVAD::setParameter(const std::string& key, const std::string& value)
{
    if (key == "analyzemson") {
        setDuration(on_.milliseconds, key, value, 0);
        kdLogFormatMessage("analyzeMsOn");
    } else if (key == "analyzemsoff" || key == "analyzems") {
        setDuration(off_.milliseconds, key, value, 0);
        kdLogFormatMessage("%s %d", key == "analyzems" ? "analyzeMS" : "analyzeMSoff", off_.milliseconds);
    } else if (key == "activityon") {
        // Text that is not a number counts as 0, here and for the other numbers parsed in this
        // method.
        on_.activityLimit = Text::parseFloat(value).value_or(0);
        kdLogFormatMessage("activityOn %f", on_.activityLimit);
    } else if (key == "activityoff") {
        off_.activityLimit = Text::parseFloat(value).value_or(0);
        kdLogFormatMessage("activityOff %f", off_.activityLimit);
    } else if (key == "minvoicetimems") {
        minVoiceTimeMs_ = Text::parseInt(value).value_or(0);
        kdLogFormatMessage("minVoiceTimeMS %d", minVoiceTimeMs_);
    } else if (key == "verboselog") {
        verboseLevel_ = Text::parseInt(value).value_or(0);
        kdLogFormatMessage("verboseLevel %d", verboseLevel_);
    } else if (key != "engine" && key != "subengine") {
        // Keys not known here belong to the frame detector; the two engine keys are dropped.
        frameVad_->setParameter(key, value);
    }
}

void BufferedVAD::setSoundDataInfo(const Sound::SoundDataInfo& info)
{
    info_ = info;
    frameVad_->setSoundDataInfo(info);
}

void BufferedVAD::start()
{
    // At least 1, because it is a divisor. For 16-bit mono at 16000 Hz it is 32000, so a step of
    // 320 bytes lasts 10 ms and a window of 300 ms holds 30 frames.
    const int64_t bytesPerSecond =
        std::max<int64_t>(int64_t{info_.sampleRate} * info_.bytesPerSample * info_.channels, 1);
    const size_t stepMs =
        std::max<size_t>(1000 * frameVad_->getFrameStepInBytes() / static_cast<size_t>(bytesPerSecond), 1);
    for (Window* window : {&on_, &off_})
        window->frames = static_cast<size_t>(window->milliseconds) / stepMs;
    // Long enough for the longer window, and padded with noise so both can be read before enough
    // frames have come.
    frames_.resize(std::max(on_.frames, off_.frames), NOISE);
    frameVad_->start();
}

void BufferedVAD::process(const Sound::SoundDataBuffer& block)
{
    judgeFrames(block.data);
    if (verboseLevel_ > 1)
        kdLogFormatMessage("%f: %s\n", activityOfLast(frames_.size()), frames_.c_str());
    if (speech_)
        lookForEnd(block.durationMs());
    else
        lookForStart();
}

void BufferedVAD::judgeFrames(std::span<const uint8_t> pcm)
{
    const size_t frameBytes = frameVad_->getFrameSizeInBytes();
    const size_t stepBytes = frameVad_->getFrameStepInBytes();
    // Counts the overlapping frames that fit: 3200 bytes with frames of 640 and steps of 320 give
    // 2560 / 320 + 1 = 9. Leftover bytes are not carried into the next block.
    const size_t inBlock = pcm.size() < frameBytes ? 0 : (pcm.size() - frameBytes) / stepBytes + 1;
    const size_t judged = std::min(inBlock, frames_.size());

    // Drops as many verdicts as the loop adds, so the length stays fixed. With a history of 5 and
    // 9 new frames, only frames 4 to 8 are judged; older ones would be pushed out anyway.
    frames_.erase(0, judged);
    for (size_t frame = inBlock - judged; frame < inBlock; ++frame)
        frames_ += frameVad_->processFrame(pcm.subspan(frame * stepBytes, frameBytes)) ? SPEECH : NOISE;
}

float BufferedVAD::activityOfLast(size_t count) const
{
    // Comparisons with NaN are false, so an empty window neither starts nor ends speech.
    if (count == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const auto speech = std::count(frames_.end() - static_cast<ptrdiff_t>(count), frames_.end(), SPEECH);
    return static_cast<float>(speech) / static_cast<float>(count);
}

void BufferedVAD::lookForStart()
{
    const float activity = activityOfLast(on_.frames);
    if (verboseLevel_ > 0)
        kdLogFormatMessage("speech off; nFramesOn %zu; activity: %f; activityOn %f", on_.frames, activity,
                           on_.activityLimit);
    // Strictly above: at a limit of 0.5, 15 speech frames of 30 are not enough, but 16 are.
    if (activity > on_.activityLimit) {
        speech_ = true;
        msSinceSpeechStart_ = 0;
    }
}

void BufferedVAD::lookForEnd(int64_t blockMs)
{
    msSinceSpeechStart_ += blockMs;
    // The block that started speech is not counted. With a minimum of 500 ms and blocks of 100 ms,
    // the sixth block after it is the first that can end speech.
    if (msSinceSpeechStart_ <= minVoiceTimeMs_) {
        if (verboseLevel_ > 0)
            kdLogFormatMessage("speechOn; msSinceSpeechStart %d minVoiceTimeMs %d",
                               static_cast<int>(msSinceSpeechStart_), minVoiceTimeMs_);
        return;
    }
    const float activity = activityOfLast(off_.frames);
    if (verboseLevel_ > 0)
        kdLogFormatMessage("speech on; nFramesOff %zu; activity: %f; activityOff %f", off_.frames, activity,
                           off_.activityLimit);
    if (activity < off_.activityLimit)
        speech_ = false;
}

} // namespace Dictova
