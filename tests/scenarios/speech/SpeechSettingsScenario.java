package scenarios.speech;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.location.Location;
import android.os.Bundle;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Dictation;
import phone.Microphone;
import service.Xml;
import vorlat.dictova.impl.Dictova;

class SpeechSettingsScenario extends SpeechFixture {
    @Test
    void settingsFromXmlAndBundlesComeBackAndNullsChangeNothing() {
        configure("Upper_Confidence", "0.75");
        configure("streaming", 2);
        Bundle changes = bundle("vad", "frame_ms=20", "uuid", null, "speex_quality", null, "soundFormat", "pcm");
        changes.putInt("sample_rate", 8000);
        dictova.updateSettings(changes);
        dictova.updateSettings(null);
        dictova.updateSettings(null, null);

        Bundle settings = dictova.settings();
        assertEquals(List.of("a&b", "default", "disabled", "pcm_if_wifi", true, 8000, "frame_ms=20",
                             "voice_recognition", 0.75f, 0.2f, 0.4f, 8, 0),
                settings.keySet().stream().skip(1).map(settings::get).toList());

        dictova.updateRecognizerDefaults(Xml.of("voice").add("centerLL", "52.5,-20.25").bytes(), "/voice");
        dictova.updateRecognizerDefaults(bundle("language", "tr-TR", "centerll", "not a location"));
        Bundle defaults = dictova.recognizerDefaults();
        Location centre = (Location) defaults.get("centerll");
        assertEquals(List.of("tr-TR", "general", "Dictova", 52.5, -20.25),
                List.of(defaults.get("language"), defaults.get("model"), centre.getProvider(), centre.getLatitude(),
                        centre.getLongitude()));

        assertEquals("121", Dictova.getVersion());
        assertEquals(List.of("en-GB", "ru-RU", "tr-TR", "uk-UA"), dictova.availableLanguages());
    }

    @Test
    void overrideAndPolicyChooseTheRecognizer() {
        Bundle platformFirst = bundle("asr_policy", "platform_first");
        configure("session_mode", "general");
        Heard server = recognize(platformFirst);
        assertEquals(1, Microphone.source());
        recognizer.stop();
        assertEquals("NO_VOICE", server.events());

        Dictation.install(listener -> listener.onResults(new String[] {"one"}, null));
        assertTrue(dictova.isRecognitionAvailable(platformFirst));
        assertEquals("ACCEPTED", recognize(platformFirst).awaitEnd());

        configure("asr", "disabled");
        assertFalse(dictova.isRecognitionAvailable(platformFirst));
        Heard dummy = recognize(platformFirst);
        assertEquals("NOT_AVAILABLE", dummy.events());
        recognizer.cancel();
        assertEquals("NOT_AVAILABLE CANCELED", dummy.events());
    }
}
