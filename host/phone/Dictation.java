package phone;

import java.util.List;
import java.util.function.Consumer;

/** The phone's own speech recognizer. It is not installed until it is given a script. Main thread only. */
public final class Dictation {
    public static final String SOURCE = "desk dictation";
    public static final List<String> LANGUAGES = List.of("en-GB", "ru-RU");

    /** The events of a recognition, as Android names them. */
    public interface Listener {
        void onReadyForSpeech();
        void onBeginningOfSpeech();
        void onRmsChanged(float decibels);
        void onBufferReceived(byte[] pcm);
        void onEndOfSpeech();
        void onPartialResults(String[] texts, float[] confidences);
        void onResults(String[] texts, float[] confidences);
        void onError(int code);
        void onEvent();
    }

    private static Consumer<Listener> script;

    private Dictation() {}

    /** What each recognition does from now on. */
    public static void install(Consumer<Listener> played) {
        script = played;
    }

    /** A whole recognition that hears the sound and gives these results. */
    public static Consumer<Listener> recognising(byte[] pcm, String[] texts, float[] confidences) {
        return listener -> {
            listener.onReadyForSpeech();
            listener.onBeginningOfSpeech();
            listener.onBufferReceived(pcm);
            listener.onRmsChanged(7);
            listener.onPartialResults(texts, null);
            listener.onEvent();
            listener.onEndOfSpeech();
            listener.onResults(texts, confidences);
        };
    }

    public static boolean isInstalled() {
        return script != null;
    }

    public static void recognise(Listener listener) {
        script.accept(listener);
    }
}
