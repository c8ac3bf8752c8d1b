#include "dictova/platforms/android/PlatformRecognizer.h"
#include "pal/jni/Jni.h"

namespace {

using Dictova::PlatformRecognizer;

/// Holds the recognizer across the event, in which a listener may release it.
template <class Event>
void deliver(jlong handle, Event event)
{
    Jni::guarded([&] {
        auto* recognizer = Jni::fromHandle<PlatformRecognizer>(handle);
        if (const auto held = recognizer ? recognizer->weak_from_this().lock() : nullptr)
            std::invoke(event, *recognizer);
    });
}

Dictova::RecognitionResults toResults(std::vector<std::string> texts, std::vector<jfloat> confidences)
{
    confidences.resize(texts.size(), Dictova::RecognitionResult::NO_CONFIDENCE);
    Dictova::RecognitionResults results;
    for (size_t i = 0; i < texts.size(); ++i)
        results.push_back({std::move(texts[i]), confidences[i]});
    return results;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onReadyForSpeechInternal(JNIEnv*, jobject,
                                                                                            jlong handle)
{
    deliver(handle, &PlatformRecognizer::onReadyForSpeech);
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onBeginningOfSpeechInternal(JNIEnv*, jobject,
                                                                                               jlong handle)
{
    deliver(handle, &PlatformRecognizer::onBeginningOfSpeech);
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onEndOfSpeechInternal(JNIEnv*, jobject, jlong handle)
{
    deliver(handle, &PlatformRecognizer::onEndOfSpeech);
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onRmsChangedInternal(JNIEnv*, jobject, jlong handle,
                                                                                        jfloat decibels)
{
    deliver(handle, [&](PlatformRecognizer& recognizer) { recognizer.onRmsChanged(decibels); });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onBufferReceivedInternal(JNIEnv* env, jobject,
                                                                                            jlong handle,
                                                                                            jbyteArray pcm)
{
    deliver(handle, [&](PlatformRecognizer& recognizer) { recognizer.onBufferReceived(Jni::toVector(env, pcm)); });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onResultsInternal(JNIEnv* env, jobject, jlong handle,
                                                                                     jobjectArray texts,
                                                                                     jfloatArray confidences)
{
    deliver(handle, [&](PlatformRecognizer& recognizer) {
        recognizer.onResults(toResults(Jni::toStrings(env, texts), Jni::toVector(env, confidences)));
    });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onErrorInternal(JNIEnv*, jobject, jlong handle,
                                                                                   jint code)
{
    deliver(handle, [&](PlatformRecognizer& recognizer) { recognizer.onError(code); });
}

// Java reports these two as well, but no listener has an event for them.

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onPartialResultsInternal(JNIEnv*, jobject, jlong,
                                                                                            jobjectArray, jfloatArray)
{}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_PlatformRecognizer_onEventInternal(JNIEnv*, jobject, jlong) {}

} // extern "C"
