package vorlat.dictova.impl;

import android.os.Bundle;
import java.util.ArrayList;
import java.util.List;
import vorlat.dictova.RecognizerListener;

/**
 * The speech SDK of the running engine. A bundle of settings need only hold the keys that it changes; they are listed
 * in docs/formats/speech.md. Main thread only.
 */
public final class Dictova {
    /** Where the start-up reply has the SDK's settings. */
    public static final String STARTUP_SETTINGS_PATH = "/startup/features/voice";

    private final long handle = getHandle();

    public static native String getVersion();

    /** The listener may hear an error before this returns. */
    public Recognizer recognize(Bundle recognizerSettings, RecognizerListener listener) {
        return new Recognizer(handle, recognizerSettings, listener);
    }

    public boolean isRecognitionAvailable(Bundle recognizerSettings) {
        return isRecognitionAvailable(handle, recognizerSettings);
    }

    public List<String> availableLanguages() {
        return getAvailableLanguages(handle);
    }

    public Bundle settings() {
        return getDictovaSettings(handle);
    }

    public void updateSettings(Bundle changes) {
        updateDictovaSettings(handle, changes);
    }

    public void updateSettings(byte[] xml, String path) {
        updateDictovaSettingsFromXml(handle, xml, path);
    }

    public Bundle recognizerDefaults() {
        return getDefaultRecognizerSettings(handle);
    }

    public void updateRecognizerDefaults(Bundle changes) {
        updateDefaultRecognizerSettings(handle, changes);
    }

    public void updateRecognizerDefaults(byte[] xml, String path) {
        updateDefaultRecognizerSettingsFromXml(handle, xml, path);
    }

    private static native long getHandle();
    private static native Bundle getDictovaSettings(long handle);
    private static native Bundle getDefaultRecognizerSettings(long handle);
    private static native ArrayList<String> getAvailableLanguages(long handle);
    private static native boolean isRecognitionAvailable(long handle, Bundle settings);
    private static native void updateDefaultRecognizerSettings(long handle, Bundle settings);
    private static native void updateDefaultRecognizerSettingsFromXml(long handle, byte[] xml, String path);
    private static native void updateDictovaSettings(long handle, Bundle settings);
    private static native void updateDictovaSettingsFromXml(long handle, byte[] xml, String path);
}
