package vorlat.dictova.impl;

import android.os.Bundle;
import java.util.List;
import java.util.stream.IntStream;
import vorlat.core.CalledByEngine;
import vorlat.dictova.Recognition;
import vorlat.dictova.Recognition.Hypothesis;
import vorlat.dictova.RecognizerListener;
import vorlat.dictova.SpeechError;

/** One recognition, from {@link Dictova#recognize} until it is closed. Main thread only. */
public final class Recognizer implements AutoCloseable {
    /** The engine reads it by name. */
    private final Bundle settings;
    private final RecognizerListener listener;
    private long handle;

    Recognizer(long sdk, Bundle settings, RecognizerListener listener) {
        this.settings = settings;
        this.listener = listener;
        handle = start(sdk, this);
    }

    /** Ends the recording; what was said is still recognised. */
    public void stop() {
        stop(handle);
    }

    public void cancel() {
        cancel(handle);
    }

    /** The listener hears nothing more. */
    @Override
    public void close() {
        long released = handle;
        handle = 0;
        releaseRecognizer(released);
    }

    @CalledByEngine
    private void onRecordingBegin() {
        listener.onRecordingBegin();
    }

    @CalledByEngine
    private void onSpeakingBegin() {
        listener.onSpeakingBegin();
    }

    @CalledByEngine
    private void onRecordingDone() {
        listener.onRecordingDone();
    }

    @CalledByEngine
    private void onBufferReceived(byte[] pcm) {
        listener.onBufferReceived(pcm);
    }

    @CalledByEngine
    private void onPowerChanged(float decibels) {
        listener.onPowerChanged(decibels);
    }

    @CalledByEngine
    private void onResults(int outcome, String[] texts, float[] confidences) {
        List<Hypothesis> hypotheses =
                IntStream.range(0, texts.length).mapToObj(i -> new Hypothesis(texts[i], confidences[i])).toList();
        listener.onResults(new Recognition(Recognition.Outcome.values()[outcome], hypotheses));
    }

    @CalledByEngine
    private void onError(int code) {
        listener.onError(SpeechError.values()[code]);
    }

    private static native long start(long sdk, Recognizer recognizer);
    private static native void stop(long handle);
    private static native void cancel(long handle);
    private static native void releaseRecognizer(long handle);
}
