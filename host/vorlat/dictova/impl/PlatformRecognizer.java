package vorlat.dictova.impl;

import android.os.Bundle;
import java.util.ArrayList;
import phone.Dictation;
import phone.Phone;
import vorlat.core.CalledByEngine;

/**
 * The engine's end of a recognition by the phone itself. The engine makes it, and hears nothing after cancelling it.
 */
final class PlatformRecognizer implements Dictation.Listener {
    private final String language;

    /** 0 once it is cancelled. */
    private long handle;

    @CalledByEngine
    PlatformRecognizer(long handle, Bundle settings) {
        this.handle = handle;
        language = settings.getString("language");
        if (!Dictation.LANGUAGES.contains(language))
            throw new IllegalArgumentException("the phone does not know the language " + language);
    }

    @CalledByEngine
    static ArrayList<String> getAvailableLanguages() {
        return new ArrayList<>(Dictation.LANGUAGES);
    }

    @CalledByEngine
    void start() {
        Phone.post(() -> Dictation.recognise(this));
    }

    /** A script runs to its own end. */
    @CalledByEngine
    void stop() {}

    @CalledByEngine
    void cancel() {
        handle = 0;
    }

    @CalledByEngine
    String getSource() {
        return Dictation.SOURCE;
    }

    @CalledByEngine
    String getLanguagePreference() {
        return language;
    }

    @Override
    public void onReadyForSpeech() {
        if (handle != 0)
            onReadyForSpeechInternal(handle);
    }

    @Override
    public void onBeginningOfSpeech() {
        if (handle != 0)
            onBeginningOfSpeechInternal(handle);
    }

    @Override
    public void onRmsChanged(float decibels) {
        if (handle != 0)
            onRmsChangedInternal(handle, decibels);
    }

    @Override
    public void onBufferReceived(byte[] pcm) {
        if (handle != 0)
            onBufferReceivedInternal(handle, pcm);
    }

    @Override
    public void onEndOfSpeech() {
        if (handle != 0)
            onEndOfSpeechInternal(handle);
    }

    @Override
    public void onPartialResults(String[] texts, float[] confidences) {
        if (handle != 0)
            onPartialResultsInternal(handle, texts, confidences);
    }

    @Override
    public void onResults(String[] texts, float[] confidences) {
        if (handle != 0)
            onResultsInternal(handle, texts, confidences);
    }

    @Override
    public void onError(int code) {
        if (handle != 0)
            onErrorInternal(handle, code);
    }

    @Override
    public void onEvent() {
        if (handle != 0)
            onEventInternal(handle);
    }

    private native void onReadyForSpeechInternal(long handle);
    private native void onBeginningOfSpeechInternal(long handle);
    private native void onRmsChangedInternal(long handle, float decibels);
    private native void onBufferReceivedInternal(long handle, byte[] pcm);
    private native void onEndOfSpeechInternal(long handle);
    private native void onPartialResultsInternal(long handle, String[] texts, float[] confidences);
    private native void onResultsInternal(long handle, String[] texts, float[] confidences);
    private native void onErrorInternal(long handle, int code);
    private native void onEventInternal(long handle);
}
