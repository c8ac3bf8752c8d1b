package scenarios.speech;

import static org.junit.jupiter.api.Assertions.assertFalse;

import android.os.Bundle;
import java.nio.charset.StandardCharsets;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import phone.Clock;
import phone.Microphone;
import phone.Phone;
import scenarios.ServiceScenario;
import service.SpeechGateway;
import service.Xml;
import vorlat.core.Events;
import vorlat.dictova.impl.Dictova;
import vorlat.dictova.impl.Recognizer;

/** A resumed engine on a stopped clock, whose speech SDK knows the service's gateway. */
abstract class SpeechFixture extends ServiceScenario {
    protected Dictova dictova;
    protected Recognizer recognizer;

    @BeforeEach
    final void startSdk() {
        Clock.stop();
        Phone.start();
        Events.post(Events.RESUME);
        dictova = new Dictova();
        configure("url", service.url(SpeechGateway.PATH));
        configure("uuid", "a&b");
    }

    @AfterEach
    final void releaseRecognizer() {
        assertFalse(Microphone.isOpen());
        if (recognizer != null)
            recognizer.close();
    }

    /** Sets one of the SDK's settings as the start-up reply would. */
    protected final void configure(String element, Object value) {
        Xml reply = Xml.of("startup", Xml.of("features", Xml.of("voice").add(element, value)));
        dictova.updateSettings(reply.bytes(), Dictova.STARTUP_SETTINGS_PATH);
    }

    /** Closes the previous recognition and starts another. */
    protected final Heard recognize(Bundle settings) {
        if (recognizer != null)
            recognizer.close();
        Heard heard = new Heard();
        recognizer = dictova.recognize(settings, heard);
        return heard;
    }

    protected static Bundle bundle(String... keysAndValues) {
        Bundle bundle = new Bundle();
        for (int i = 0; i < keysAndValues.length; i += 2)
            bundle.putString(keysAndValues[i], keysAndValues[i + 1]);
        return bundle;
    }

    /** A character for each byte. */
    protected static String raw(byte[] bytes) {
        return new String(bytes, StandardCharsets.ISO_8859_1);
    }
}
