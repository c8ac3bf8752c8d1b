#include "dictova/platforms/android/Bundles.h"
#include "dictova/platforms/android/SdkHandle.h"

namespace {

using Dictova::Recognizer;

/// Owns a recognizer and passes its events on to the Java object.
class RecognizerListenerImpl final : public Dictova::RecognizerListener {
public:
    RecognizerListenerImpl(jclass javaClass, jobject javaRecognizer)
        : javaClass_(javaClass)
        , javaRecognizer_(javaRecognizer)
    {}

    void onRecordingBegin(Recognizer*) override { callJava("onRecordingBegin", "()V"); }
    void onSpeakingBegin(Recognizer*) override { callJava("onSpeakingBegin", "()V"); }
    void onRecordingDone(Recognizer*) override { callJava("onRecordingDone", "()V"); }
    void onPowerChanged(Recognizer*, float decibels) override { callJava("onPowerChanged", "(F)V", decibels); }

    void onBufferReceived(Recognizer*, const Sound::SoundDataBuffer& block) override
    {
        callJava("onBufferReceived", "([B)V", Jni::newArray(kdGetJNIEnvVRL(), block.data).get());
    }

    void onResults(Recognizer*, const Dictova::Recognition& recognition) override
    {
        std::vector<std::string> texts;
        std::vector<jfloat> confidences;
        for (const auto& [text, confidence] : *recognition.results) {
            texts.push_back(text);
            confidences.push_back(confidence);
        }
        JNIEnv* env = kdGetJNIEnvVRL();
        callJava("onResults", "(I[Ljava/lang/String;[F)V", static_cast<jint>(recognition.outcome),
                 Jni::newArray(env, texts).get(), Jni::newArray(env, confidences).get());
    }

    void onError(Recognizer*, Dictova::SpeechError error) override
    {
        callJava("onError", "(I)V", static_cast<jint>(error));
    }

    vboost::shared_ptr<Recognizer> recognizer;

private:
    /// Not virtually: a subclass's method of the same name is not the callback.
    template <class... Args>
    void callJava(const char* name, const char* signature, Args... args) const
    {
        if (const jmethodID method = Jni::methodIn(javaClass_, name, signature)) {
            JNIEnv* env = kdGetJNIEnvVRL();
            env->CallNonvirtualVoidMethod(javaRecognizer_.get(), javaClass_.get(), method, args...);
            Jni::clearException(env);
        }
    }

    Jni::GlobalRef<jclass> javaClass_;
    Jni::GlobalRef<> javaRecognizer_;
};

/// What Java holds. The adapter is held weakly by its recognizer, so releasing the handle also ends the callbacks.
using Handle = vboost::shared_ptr<RecognizerListenerImpl>;

Jni::LocalRef<> settingsOf(JNIEnv* env, jclass type, jobject javaRecognizer)
{
    const jfieldID field = env->GetFieldID(type, "settings", "Landroid/os/Bundle;");
    return {env, Jni::clearException(env) ? nullptr : env->GetObjectField(javaRecognizer, field)};
}

void control(jlong handle, void (Recognizer::*operation)())
{
    Jni::guarded([&] {
        // A callback may release the handle.
        if (const auto* adapter = Jni::fromHandle<Handle>(handle))
            std::invoke(operation, *vboost::shared_ptr<Recognizer>((*adapter)->recognizer));
    });
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_vorlat_dictova_impl_Recognizer_start(JNIEnv* env, jclass type, jlong sdkHandle,
                                                                  jobject javaRecognizer)
{
    if (!javaRecognizer)
        return 0;
    return Dictova::withSdk(sdkHandle, [&](Dictova::Dictova& sdk) {
        const auto settings =
            bundleToRecognizerSettings(sdk.defaultRecognizerSettings, settingsOf(env, type, javaRecognizer).get());
        const auto adapter = vboost::make_shared<RecognizerListenerImpl>(type, javaRecognizer);
        adapter->recognizer = sdk.createRecognizer(adapter, settings);
        adapter->recognizer->start();
        return Jni::toHandle(new Handle(adapter));
    });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Recognizer_stop(JNIEnv*, jclass, jlong handle)
{
    control(handle, &Recognizer::stop);
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Recognizer_cancel(JNIEnv*, jclass, jlong handle)
{
    control(handle, &Recognizer::cancel);
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Recognizer_releaseRecognizer(JNIEnv*, jclass, jlong handle)
{
    Jni::guarded([&] { delete Jni::fromHandle<Handle>(handle); });
}

} // extern "C"
