package scenarios.speech;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import phone.Dictation;
import phone.Phone;
import phone.Radio;
import phone.Voice;
import service.Multipart;
import service.SpeechGateway;
import vorlat.dictova.Recognition.Hypothesis;

class PlatformRecognizerScenario extends SpeechFixture {
    private static final byte[] SOUND = Voice.utterance(8000, 1, Voice.QUIET);
    private static final Consumer<Dictation.Listener> SHOP =
            Dictation.recognising(SOUND, new String[] {"<Fish & Chips>", null, "рыба"}, new float[] {0.95f, 0});

    @Test
    void resultsReachJavaAndTheLogOutlivesTheRecognizer() {
        configure("logging", "with_sound_always");
        Heard heard = dictate(SHOP);
        heard.afterEvent = event -> {
            if (event.equals("ACCEPTED"))
                recognizer.close();
        };
        heard.awaitEnd();
        assertEquals("recording speaking power done ACCEPTED", heard.events());
        assertEquals(
                List.of(new Hypothesis("<Fish & Chips>", 0.95f), new Hypothesis("", 0), new Hypothesis("рыба", -1)),
                heard.recognition.hypotheses());

        Multipart log = awaitLog(1);
        assertEquals(String.join("\n", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                             "<Transcripts source=\"desk dictation\" default_language=\"ru-RU\">",
                             "  <Transcript confidence=\"0.95\">&lt;Fish &amp; Chips&gt;</Transcript>",
                             "  <Transcript confidence=\"0\"></Transcript>", "  <Transcript>рыба</Transcript>",
                             "</Transcripts>", ""),
                log.text("transcripts"));
        assertEquals("audio/x-pcm;bit=16;rate=8000", log.text("Content-Type"));
        assertArrayEquals(SOUND, log.bytes("audio"));
    }

    @Test
    void thePolicyAndTheNetworkDecideWhatIsLogged() {
        Radio.connect(Radio.Network.MOBILE);
        Phone.runPending();
        for (String policy : List.of("disabled", "With_Sound_Always", "with_sound_if_wifi")) {
            configure("logging", policy);
            dictate(SHOP).awaitEnd();
        }
        assertFalse(awaitLog(1).has("audio"));

        configure("logging", "with_sound_always");
        dictate(SHOP).awaitEnd();
        assertEquals("audio/x-speex", awaitLog(2).text("Content-Type"));
        assertEquals(2, service.requests(SpeechGateway.PATH).size());
    }

    @Test
    void cancellingWhileTheSoundIsEncodedLogsAndReportsNothingMore() {
        configure("logging", "with_sound_always");
        configure("sound_format", "speex");
        Heard cancelled = dictate(SHOP.andThen(listener -> recognizer.cancel()));
        cancelled.awaitEnd();

        // The worker takes its tasks in order, so the cancelled one is over by the time this recognition is.
        Heard next = new Heard();
        Dictation.install(Dictation.recognising(SOUND, new String[] {"next"}, null));
        try (var other = dictova.recognize(bundle("asr_policy", "platform_only"), next)) {
            next.awaitEnd();
        }
        assertEquals("recording speaking done CANCELED", cancelled.milestones());
        assertFalse(awaitLog(1).text("transcripts").contains("Fish"));
    }

    @Test
    void oddAnswersOfThePlatformBecomeKnownOnes() {
        assertEquals("REJECTED", dictate(listener -> listener.onError(-1)).awaitEnd());
        assertEquals("REJECTED", dictate(listener -> listener.onResults(null, new float[3])).awaitEnd());
        assertEquals("NO_VOICE", dictate(listener -> listener.onError(6)).awaitEnd());
        assertEquals("UNKNOWN", dictate(listener -> listener.onError(8)).awaitEnd());
        assertEquals("UNKNOWN", dictate(listener -> listener.onError(-2)).awaitEnd());
        assertEquals("NOT_AVAILABLE", recognize(bundle("asr_policy", "platform_only", "language", "tlh")).events());
    }

    @Test
    void nothingFollowsTheResultsOrTheError() {
        Consumer<Dictation.Listener> afterthoughts = SHOP.andThen(listener -> listener.onError(3));
        configure("logging", "with_sound_always");
        for (String format : List.of("pcm", "speex")) {
            configure("sound_format", format);
            Heard heard = dictate(SHOP.andThen(afterthoughts));
            heard.awaitEnd();
            assertEquals("recording speaking power done ACCEPTED", heard.events());
        }
        assertEquals("NO_VOICE", dictate(listener -> {
            listener.onError(6);
            afterthoughts.accept(listener);
        }).awaitEnd());
    }

    private Heard dictate(Consumer<Dictation.Listener> script) {
        Dictation.install(script);
        return recognize(bundle("asr_policy", "platform_only"));
    }

    private Multipart awaitLog(int number) {
        return awaitRequests(SpeechGateway.PATH, number).get(number - 1).multipart();
    }
}
