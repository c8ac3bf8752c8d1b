package scenarios.speech;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.location.Location;
import android.os.Bundle;
import java.time.Duration;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Microphone;
import phone.Phone;
import phone.Radio;
import phone.Voice;
import service.Fault;
import service.Multipart;
import service.Request;
import service.Response;
import service.SpeechGateway;
import service.Stall;
import vorlat.dictova.Recognition.Hypothesis;

class ServerRecognizerScenario extends SpeechFixture {
    private static final int RATE = 16000;
    private static final byte[] ONE_SECOND = Voice.utterance(RATE, 1, Voice.QUIET);

    @Test
    void anUtteranceIsFoundUploadedAndRanked() {
        Location place = new Location("test");
        place.setLatitude(52.75);
        place.setLongitude(-20.62);
        Bundle settings = bundle("model", "maps");
        settings.putParcelable("myll", place);
        Microphone.play(ONE_SECOND);
        Heard heard = recognize(settings);
        assertEquals(6, Microphone.source());
        Microphone.recordToTheEnd();
        heard.awaitEnd();

        assertTrue(heard.events().matches("recording( buffer power)+ speaking( buffer power)+ done ACCEPTED"),
                heard.events());
        assertEquals(new Hypothesis(SpeechGateway.heardStreet().name(), 0.95f), heard.recognition.hypotheses().get(0));
        assertEquals(35, heard.loudest, 8);

        Multipart form = service.requests(SpeechGateway.PATH).get(0).multipart();
        assertEquals(List.of("a&b", "ru-RU", "maps", "52.750000,-20.620001", "0.000000,0.000000",
                             "audio/x-pcm;bit=16;rate=16000"),
                form.fields().stream().limit(6).map(field -> raw(field.value())).toList());
        byte[] uploaded = form.bytes("audio");
        assertArrayEquals(Arrays.copyOf(ONE_SECOND, uploaded.length), uploaded);
        assertEquals(2.6, secondsOf(uploaded), 0.25, "speech ends at 1.8 s, and the pause takes 0.75 s to count");
        assertTrue(uploaded.length > heard.sound.size() && raw(uploaded).endsWith(raw(heard.sound.toByteArray())));
    }

    @Test
    void onAMobileNetworkPagesAreStreamedDuringSpeechAndReplayedAfterAFailure() {
        Radio.connect(Radio.Network.MOBILE);
        configure("streaming", 1);
        service.script(SpeechGateway.STREAMED_PATH, 1, Fault.status(503));
        Heard heard = speak(Voice.utterance(RATE, 4, Voice.QUIET));

        Microphone.recordUntil(() -> secondsOf(heard.sound.toByteArray()) > 3);
        Phone.await("two header pages and two of audio",
                () -> service.arrivingBodies().stream().anyMatch(body -> raw(body).split("OggS").length > 4));
        assertEquals("recording speaking", heard.milestones());

        Microphone.recordToTheEnd();
        awaitRequests(SpeechGateway.STREAMED_PATH, 1);
        Clock.run();
        assertEquals("recording speaking done ACCEPTED", heard.awaitEnd());
        List<Request> attempts = service.requests(SpeechGateway.STREAMED_PATH);
        assertArrayEquals(attempts.get(0).body(), attempts.get(1).body());
    }

    @Test
    void aStreamOnWifiIsDeclaredAsThePcmThatItIs() {
        configure("streaming", 1);
        Heard heard = speak(ONE_SECOND);
        Microphone.recordUntil(() -> heard.milestones().endsWith("speaking"));
        recognizer.stop();
        recognizer.stop();

        assertEquals("recording speaking done ACCEPTED", heard.awaitEnd());
        Request request = service.requests(SpeechGateway.STREAMED_PATH).get(0);
        assertEquals("audio/x-pcm;bit=16;rate=16000", request.query().text("Content-Type"));
        assertTrue(raw(ONE_SECOND).startsWith(raw(request.multipart().bytes("audio"))));
    }

    @Test
    void endlessSpeechIsCutAfterTwentySeconds() {
        Heard heard = speak(Voice.utterance(RATE, 22, Voice.QUIET));
        Microphone.recordToTheEnd();
        assertEquals("recording speaking done ACCEPTED", heard.awaitEnd());
        assertEquals(20.1, secondsOf(service.requests(SpeechGateway.PATH).get(0).multipart().bytes("audio")), 0.11);
    }

    @Test
    void steadyNoiseIsNoVoiceAfterFiveSeconds() {
        for (double level : new double[] {0, Voice.QUIET, 500, 5000}) {
            long start = Clock.now();
            Heard heard = speak(Voice.utterance(RATE, 0, level));
            Microphone.recordToTheEnd();
            assertEquals(Duration.ofSeconds(5).toNanos(), Clock.now() - start);
            recognizer.cancel();
            assertEquals("recording NO_VOICE", heard.milestones());
        }
        assertEquals(List.of(), service.requests(SpeechGateway.PATH));
    }

    @Test
    void withoutNetworkOrMicrophoneThereIsOneError() {
        Heard heard = speak(ONE_SECOND);
        Microphone.recordUntil(() -> heard.milestones().endsWith("speaking"));
        Radio.connect(Radio.Network.NONE);
        Microphone.recordToTheEnd();
        assertEquals("recording speaking NETWORK", heard.milestones());
        assertEquals("NETWORK", recognize(null).events());

        Radio.connect(Radio.Network.WIFI);
        Phone.runPending();
        for (long rate : new long[] {0, 100, 6_000_000, 4_000_000_000L}) {
            configure("sample_rate", rate);
            assertEquals("AUDIO", recognize(null).events());
        }
        configure("sample_rate", RATE);
        Microphone.setAvailable(false);
        assertEquals("AUDIO", recognize(null).events());
    }

    @Test
    void onlyTheResultsHeaderDecidesTheOutcome() {
        Map<Response, String> outcomes = Map.of(Response.status(200), "NETWORK",
                Response.status(200).withHeader(SpeechGateway.RESULTS_HEADER, "*?!"), "NETWORK",
                SpeechGateway.replyWith("<other/>"), "REJECTED",
                SpeechGateway.replyWith(
                        "<recognitionResults success='1'><variant confidence='.5'>a</variant></recognitionResults>"),
                "AMBIGUOUS");
        outcomes.forEach((reply, outcome) -> {
            service.script(SpeechGateway.PATH, 1, Fault.reply(reply));
            Heard heard = speak(ONE_SECOND);
            Microphone.recordToTheEnd();
            assertEquals("recording speaking done " + outcome, heard.awaitEnd());
        });
    }

    @Test
    void aSilentGatewayIsGivenUpAfterTwentySeconds() {
        Stall stall = service.script(SpeechGateway.PATH, Fault.stall());
        Heard heard = speak(ONE_SECOND);
        Microphone.recordToTheEnd();
        Phone.await("the upload", () -> stall.waiting() == 1);
        Phone.advance(Duration.ofMillis(19_800));
        assertEquals("recording speaking done", heard.milestones());
        Phone.advance(Duration.ofMillis(200));
        assertEquals("recording speaking done NETWORK", heard.milestones());
    }

    @Test
    void aListenerMayCancelAndCloseInsideAnyEvent() {
        configure("sound_format", "speex");
        for (int streaming = 0; streaming <= 1; streaming++) {
            configure("streaming", streaming);
            for (String last : List.of("recording", "buffer", "power", "speaking", "done", "ACCEPTED")) {
                Heard heard = speak(ONE_SECOND);
                heard.afterEvent = event -> {
                    if (event.equals(last) || event.equals("CANCELED")) {
                        recognizer.cancel();
                        recognizer.close();
                    }
                };
                Microphone.recordToTheEnd();
                heard.awaitEnd();
                Phone.advance(Duration.ofSeconds(30));
                assertTrue(heard.events().matches("[a-z ]*" + (last.equals("ACCEPTED") ? last : last + " CANCELED")),
                        heard.events());
                assertFalse(Microphone.isOpen());
            }
        }
    }

    @Test
    void aListenerThatThrowsDoesNotDisturbTheRecognition() {
        Heard heard = speak(ONE_SECOND);
        heard.afterEvent = event -> {
            if (event.equals("speaking"))
                throw new IllegalStateException("on purpose");
        };
        Microphone.recordToTheEnd();
        assertEquals("recording speaking done ACCEPTED", heard.awaitEnd());
    }

    @Test
    void theShutdownEndsARecognitionThatJavaStillHolds() {
        configure("sound_format", "speex");
        configure("streaming", 1);
        Heard heard = speak(ONE_SECOND);
        Microphone.recordUntil(() -> heard.milestones().endsWith("speaking"));
        Phone.stop();
        assertFalse(Microphone.isOpen());
        recognizer.stop();
        assertEquals("recording speaking", heard.milestones());
    }

    private Heard speak(byte[] pcm) {
        Microphone.play(pcm);
        return recognize(null);
    }

    private static double secondsOf(byte[] pcm) {
        return pcm.length / 2.0 / RATE;
    }
}
