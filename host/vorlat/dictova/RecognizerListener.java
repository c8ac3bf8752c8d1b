package vorlat.dictova;

/** Hears one recognition, on the main thread. From inside any call it may stop, cancel or close the recognizer. */
public interface RecognizerListener {
    default void onRecordingBegin() {}

    default void onSpeakingBegin() {}

    default void onRecordingDone() {}

    /** 16-bit mono, at the sample rate of the settings. */
    default void onBufferReceived(byte[] pcm) {}

    default void onPowerChanged(float decibels) {}

    void onResults(Recognition recognition);

    void onError(SpeechError error);
}
