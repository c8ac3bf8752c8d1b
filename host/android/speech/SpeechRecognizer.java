package android.speech;

import android.content.Context;
import phone.Dictation;

public final class SpeechRecognizer {
    private SpeechRecognizer() {}

    public static boolean isRecognitionAvailable(Context context) {
        return context != null && Dictation.isInstalled();
    }
}
