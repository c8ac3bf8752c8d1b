#include "dictova/platforms/android/PlatformRecognizer.h"

#include "common/src/network/NetworkManager.h"
#include "dictova/Dictova.h"
#include "dictova/platforms/android/Bundles.h"
#include "dictova/server/RecognizeRequest.h"
#include "dictova/sound/OggSpeexEncoder.h"
#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"

#include <utility>

namespace Dictova {
namespace {

using Network::NetworkManager;
using Sound::SoundDataBuffer;

constexpr const char* JAVA_CLASS = "vorlat/dictova/impl/PlatformRecognizer";
constexpr const char* TEXT_GETTER = "()Ljava/lang/String;";

/// The platform does not say what its sound is; it is taken to be 16-bit mono at this rate.
constexpr int SAMPLE_RATE = 8000;

/// The error by which Java says that it heard speech but matched nothing.
constexpr int NO_MATCH = -1;

SoundDataBuffer::SharedPtr toBlock(std::vector<uint8_t> pcm)
{
    return vboost::make_shared<SoundDataBuffer>(SoundDataBuffer::mono16(SAMPLE_RATE, std::move(pcm)));
}

} // namespace

bool PlatformRecognizer::isRecognitionAvailable()
{
    const auto type = Jni::findClass("android/speech/SpeechRecognizer");
    const jmethodID ask = Jni::optionalStaticMethodIn(type, "isRecognitionAvailable", "(Landroid/content/Context;)Z");
    return ask && Jni::callStatic<bool>(type, ask,
                                        Pal::callCore<jobject>("getApplicationContext", "()Landroid/content/Context;"));
}

std::vector<std::string> PlatformRecognizer::getAvailableLanguages()
{
    const auto list =
        Jni::callStatic<jobject>(Jni::findClass(JAVA_CLASS), "getAvailableLanguages", "()Ljava/util/ArrayList;");
    std::vector<std::string> languages;
    for (jint i = 0, size = Jni::call<jint>(list, "size", "()I"); i < size; ++i)
        languages.push_back(Jni::call<std::string>(list, "get", "(I)Ljava/lang/Object;", i));
    return languages;
}

PlatformRecognizer::PlatformRecognizer(Dictova& sdk, RecognizerSettings settings) : Recognizer(sdk, std::move(settings))
{
    const bool onWifi =
        NetworkManager::getInstance()->getNetworkReachabilityStatus() == NetworkManager::REACHABLE_VIA_WIFI;
    logging_ = chooseLogging(sdk.settings.loggingPolicy, onWifi);
    if (logging_ == Logging::TRANSCRIPTS_AND_SOUND && sdk.settings.wantsSpeex(onWifi)) {
        encoder_.emplace(vboost::make_shared<Sound::OggSpeexEncoder>(Sound::SoundDataInfo::mono16(SAMPLE_RATE),
                                                                     sdk.settings.speexQuality),
                         vboost::bind<&PlatformRecognizer::makeHttpRequest>(this));
    }
}

PlatformRecognizer::~PlatformRecognizer()
{
    cancelSilently();
}

PlatformRecognizer::Logging PlatformRecognizer::chooseLogging(const std::string& policy, bool onWifi)
{
    if (policy == DictovaSettings::LOG_WITH_SOUND_ALWAYS)
        return Logging::TRANSCRIPTS_AND_SOUND;
    if (policy == DictovaSettings::LOG_WITH_SOUND_IF_WIFI)
        return onWifi ? Logging::TRANSCRIPTS_AND_SOUND : Logging::TRANSCRIPTS;
    if (policy == DictovaSettings::LOG_WITHOUT_SOUND_ALWAYS)
        return Logging::TRANSCRIPTS;
    if (policy != DictovaSettings::LOG_DISABLED)
        kdLogFormatMessage("PlatformRecognizer: unknown value for loggingPolicy: %s", policy.c_str());
    return Logging::NOTHING;
}

void PlatformRecognizer::start()
{
    const auto object = Jni::newObject(Jni::findClass(JAVA_CLASS), "(JLandroid/os/Bundle;)V", Jni::toHandle(this),
                                       recognizerSettingsToBundle(getSettings()));
    javaRecognizer_ = Jni::GlobalRef<>(object);
    if (!Jni::tryCall(object, Jni::methodOf(object, "start", "()V")))
        fail(SpeechError::ErrorNotAvailable);
}

void PlatformRecognizer::stop()
{
    Jni::call(javaRecognizer_.local(), "stop", "()V");
}

void PlatformRecognizer::cancel()
{
    cancelSilently();
    notify(&RecognizerListener::onError, SpeechError::ErrorCanceled);
}

void PlatformRecognizer::cancelSilently()
{
    ended_ = true;
    if (encoder_)
        encoder_->cancel();
    Jni::call(std::exchange(javaRecognizer_, {}), "cancel", "()V");
}

void PlatformRecognizer::onBufferReceived(std::vector<uint8_t> pcm)
{
    if (ended_)
        return;
    if (encoder_)
        encoder_->write(toBlock(std::move(pcm)));
    else if (logging_ == Logging::TRANSCRIPTS_AND_SOUND)
        pcm_.insert(pcm_.end(), pcm.begin(), pcm.end());
}

void PlatformRecognizer::onResults(RecognitionResults results)
{
    if (std::exchange(ended_, true))
        return;
    results_ = vboost::make_shared<RecognitionResults>(std::move(results));
    if (encoder_)
        encoder_->closeWrite();
    else
        makeHttpRequest(toBlock(std::exchange(pcm_, {})));
}

void PlatformRecognizer::onError(int code)
{
    if (code == NO_MATCH)
        return onResults({});
    const bool known = code >= 0 && SpeechError{code} <= SpeechError::ErrorNotAvailable;
    fail(known ? SpeechError{code} : SpeechError::ErrorUnknown);
}

void PlatformRecognizer::fail(SpeechError error)
{
    if (!std::exchange(ended_, true))
        notify(&RecognizerListener::onError, error);
}

std::string PlatformRecognizer::getSource() const
{
    return Jni::call<std::string>(javaRecognizer_, "getSource", TEXT_GETTER);
}

std::string PlatformRecognizer::getLanguagePreference() const
{
    return Jni::call<std::string>(javaRecognizer_, "getLanguagePreference", TEXT_GETTER);
}

void PlatformRecognizer::makeHttpRequest(SoundDataBuffer::SharedPtr audio)
{
    const auto self = shared_from_this();
    if (logging_ != Logging::NOTHING) {
        const auto request = vboost::make_shared<RecognizeRequest>(getSdkSettings(), getSettings());
        request->results = results_;
        request->transcriptsSource = getSource();
        request->defaultLanguage = getLanguagePreference();
        request->audio = std::move(audio);
        getSdk().submitLog(request);
    }
    callOnResults(results_);
}

} // namespace Dictova
