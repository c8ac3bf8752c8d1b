/*
 * Runs one recognition session from opening the microphone to the final report. start() sets up
 * the recorder, the protocol and the detector; each recorded block then goes to the protocol
 * first, and after that either to calibration or to level reporting and speech detection.
 * recorder_ and protocol_ double as the session state: blocks are worked on only while both are
 * set. Results and errors pass through conclude(), which lets the first outcome out and swallows
 * later ones; only a recorder that fails to open is reported without it.
 */
#include "dictova/server/VorlatRecognizer.h"

#include "common/src/network/NetworkManager.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Log.h"

#include <utility>

namespace Dictova {
namespace {

using Network::NetworkManager;
using Sound::Recorder;
using Sound::SoundDataBuffer;

constexpr int BLOCK_PERIOD_MS = 100;
// Counted from startTime_, so the time spent on calibration is part of it.
constexpr std::chrono::seconds NO_VOICE_LIMIT{5};
// Compared with the summed length of the blocks, calibration included, and not with the clock.
constexpr int64_t MAX_UTTERANCE_MS = 20000;

Recorder::Mode sessionModeOf(const DictovaSettings& settings)
{
    if (settings.sessionMode == DictovaSettings::SESSION_MODE_GENERAL)
        return Recorder::MODE_GENERAL;
    if (settings.sessionMode != DictovaSettings::SESSION_MODE_VOICE_RECOGNITION)
        kdLogFormatMessage("VorlatRecognizer: unknown session mode %s", settings.sessionMode.c_str());
    return Recorder::MODE_VOICE_RECOGNITION;
}

} // namespace

void VorlatRecognizer::start()
{
    if (!statusIsReasonable())
        return stopWithError(SpeechError::ErrorNetwork);

    const DictovaSettings& settings = getSdkSettings();
    const Recorder::Mode mode = sessionModeOf(settings);
    // recorder_ is still null after a failure, so the session does not count as listening.
    if (!openRecorder(mode))
        return notify(&RecognizerListener::onError, SpeechError::ErrorAudio);
    estimator_.mode = mode;

    protocol_ =
        RecognizeProtocol::create(*this, settings.streaming ? RecognizeProtocol::CHUNKED : RecognizeProtocol::SIMPLE);
    protocol_->listeners.add(vboost::static_pointer_cast<VorlatRecognizer>(shared_from_this()));

    vad_ = VoiceActivityDetector::create(settings.vadSettings);
    vad_->setSoundDataInfo(Sound::SoundDataInfo::mono16(recorder_->sampleRate));
    vad_->setSessionMode(mode);
    vad_->start();

    // Comes last because the first block already needs the protocol and the detector.
    recorder_->startRecording();
    startTime_ = Pal::monotonicNow();
}

void VorlatRecognizer::stop()
{
    if (!speaking_)
        return stopWithError(SpeechError::ErrorNoVoice);
    // Only the recorder goes; protocol_ stays, since the results still have to come through it.
    // After conclude() it is null and nothing is sent.
    stopListening();
    if (protocol_)
        protocol_->sendRequest();
}

void VorlatRecognizer::cancel()
{
    stopWithError(SpeechError::ErrorCanceled);
}

void VorlatRecognizer::onRecorderDataReceived(Recorder*, const SoundDataBuffer::SharedPtr& block)
{
    if (!isListening())
        return;
    // Checked again for each block, so a network lost in mid-utterance ends the session at once.
    if (!statusIsReasonable())
        return stopWithError(SpeechError::ErrorNetwork);

    recordedMs_ += block->durationMs();
    protocol_->handle(block);

    // Each step can end the recording, by itself or through a listener.
    if (isListening() && !recordingBegun_)
        return calibrate(*block);
    if (isListening())
        reportLevel(*block);
    if (isListening())
        detectSpeech(*block);
}

void VorlatRecognizer::onRecorderError(Recorder*)
{
    stopWithError(SpeechError::ErrorAudio);
}

void VorlatRecognizer::onProtocolError(SpeechError error)
{
    stopWithError(error);
}

void VorlatRecognizer::onProtocolVoiceBegin()
{
    speaking_ = true;
    notify(&RecognizerListener::onSpeakingBegin);
}

void VorlatRecognizer::onProtocolVoiceCaptured()
{
    stopListening();
    notify(&RecognizerListener::onRecordingDone);
}

void VorlatRecognizer::onProtocolResults(const RecognitionResultsPtr& results)
{
    if (conclude())
        callOnResults(results);
}

bool VorlatRecognizer::statusIsReasonable() const
{
    const DictovaSettings& settings = getSdkSettings();
    const auto reachability = NetworkManager::getInstance()->getNetworkReachabilityStatus();
    if (reachability != NetworkManager::NOT_REACHABLE && !settings.uuid.empty() && !settings.url.empty())
        return true;
    kdLogFormatMessage("VorlatRecognizer: uuid %s, url %s, reachability %d; failing", settings.uuid.c_str(),
                       settings.url.c_str(), reachability);
    return false;
}

bool VorlatRecognizer::openRecorder(Recorder::Mode mode)
{
    auto recorder = Recorder::createRecorder();
    recorder->listeners.add(vboost::static_pointer_cast<VorlatRecognizer>(shared_from_this()));
    recorder->mode = mode;
    recorder->periodMs = BLOCK_PERIOD_MS;
    recorder->sampleRate = Pal::saturate(getSdkSettings().sampleRate);
    // Only an initialised recorder reaches recorder_, which is what startRecording() requires.
    if (!recorder->init())
        return false;
    recorder_ = std::move(recorder);
    return true;
}

void VorlatRecognizer::calibrate(const SoundDataBuffer& block)
{
    estimator_.learnNoise(block);
    vad_->processNoise(block);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Pal::monotonicNow() - startTime_);
    // The block that crosses the limit has still been learned as noise; detection starts with the
    // next one. With 300 ms of leading noise, a block at 300 ms does not begin the recording, but
    // one at 301 ms does.
    if (elapsed.count() > vad_->getLeadingNoiseMS()) {
        recordingBegun_ = true;
        notify(&RecognizerListener::onRecordingBegin);
    }
}

void VorlatRecognizer::reportLevel(const SoundDataBuffer& block)
{
    estimator_.updatePower(block);
    notify(&RecognizerListener::onBufferReceived, block);
    if (isListening())
        notify(&RecognizerListener::onPowerChanged, estimator_.getPower());
}

void VorlatRecognizer::detectSpeech(const SoundDataBuffer& block)
{
    const bool before = vad_->isSpeech();
    vad_->process(block);
    const bool after = vad_->isSpeech();

    // Speech that has just ended, or too much sound, finishes the utterance. At 100 ms a block,
    // 200 blocks make exactly 20000 ms and pass; the 201st stops. If speech never began, stop()
    // turns this into the "no voice" error.
    if ((before && !after) || recordedMs_ > MAX_UTTERANCE_MS)
        stop();
    else if (!after && Pal::monotonicNow() - startTime_ >= NO_VOICE_LIMIT)
        stopWithError(SpeechError::ErrorNoVoice);
    else if (after && !before)
        onProtocolVoiceBegin();
}

void VorlatRecognizer::stopListening()
{
    // recorder_ is cleared before the call, so a repeated stop finds null, while the local pointer
    // keeps the recorder alive until stopRecording() returns.
    if (const auto recorder = std::exchange(recorder_, nullptr))
        recorder->stopRecording();
}

void VorlatRecognizer::stopWithError(SpeechError error)
{
    if (conclude())
        notify(&RecognizerListener::onError, error);
}

bool VorlatRecognizer::conclude()
{
    stopListening();
    protocol_.reset();
    // Gives the negated old flag: true on the first call, false afterwards, so a cancel after the
    // results reports nothing.
    return !std::exchange(concluded_, true);
}

} // namespace Dictova
