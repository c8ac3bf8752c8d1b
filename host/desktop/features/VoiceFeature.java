package desktop.features;

import android.os.Bundle;
import desktop.Demo;
import desktop.Feature;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import phone.Microphone;
import phone.Voice;
import service.SpeechGateway;
import service.StartupEndpoint;
import vorlat.dictova.Recognition;
import vorlat.dictova.RecognizerListener;
import vorlat.dictova.SpeechError;
import vorlat.dictova.impl.Dictova;
import vorlat.dictova.impl.Recognizer;
import vorlat.vorlatorvik.MapListener;

/** Has a made-up voice speak into the microphone, and tells what was recognised. */
public final class VoiceFeature implements Feature, MapListener, RecognizerListener {
    private static final double SPEECH_SECONDS = 1.5;
    /** What went wrong, in words. A phone without a network fails with NETWORK too, which is told as that. */
    private static final Map<SpeechError, String> FAILURES = Map.of(SpeechError.UNKNOWN,
            "the recognizer did not say why", SpeechError.AUDIO, "the microphone could not be read",
            SpeechError.ENCODING, "the sound could not be encoded", SpeechError.NETWORK,
            "the speech server could not be reached, or did not answer in time", SpeechError.SERVER,
            "the speech server failed", SpeechError.CANCELED, "it was cancelled", SpeechError.NO_VOICE,
            "no voice was heard", SpeechError.NOT_AVAILABLE, "recognition is not available here");

    private final Demo demo;
    private final Dictova dictova = new Dictova();
    private boolean configured;
    private Recognizer recognizer;
    private boolean ended;
    private String heard;

    VoiceFeature(Demo demo) {
        this.demo = demo;
        demo.service.endpoint(StartupEndpoint.class)
                .feature("voice")
                .add("url", demo.service.url(SpeechGateway.PATH))
                .add("sound_format", "speex")
                .add("streaming", 1);
        demo.map.addListener(this);
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere(
                "Speak", "A voice says the name of a street into the microphone, for the engine to recognise", () -> {
                    demo.say("speaking a street's name");
                    speak();
                }));
    }

    @Override
    public void putAway() {
        if (recognizer != null)
            recognizer.close();
        recognizer = null;
    }

    /** Once the start-up reply has told where speech is recognised. */
    public boolean isReady() {
        return configured;
    }

    /** Whether the last recognition has ended. */
    public boolean hasEnded() {
        return ended;
    }

    /** What the last recognition heard, if it has ended and heard anything. */
    public Optional<String> heard() {
        return Optional.ofNullable(heard);
    }

    @Override
    public void onStartupReady(byte[] reply) {
        // The uuid stands beside the features.
        dictova.updateSettings(reply, "/startup");
        dictova.updateSettings(reply, Dictova.STARTUP_SETTINGS_PATH);
        configured = true;
    }

    @Override
    public void onSpeakingBegin() {
        demo.say("listening");
    }

    @Override
    public void onResults(Recognition recognition) {
        ended = true;
        heard = recognition.outcome() == Recognition.Outcome.REJECTED ? null : recognition.hypotheses().get(0).text();
        demo.say(heard != null ? "heard \"" + heard + "\"" : "nothing was recognised");
    }

    @Override
    public void onError(SpeechError error) {
        ended = true;
        boolean cut = error == SpeechError.NETWORK && Demo.isOffline();
        demo.say("recognition failed: " + (cut ? "there is no network" : FAILURES.get(error)));
    }

    /** The voice says a street's name into the microphone, for the engine's own server to recognise. */
    public void speak() {
        Microphone.play(Voice.utterance(dictova.settings().getInt("sample_rate"), SPEECH_SECONDS, Voice.QUIET));
        recognize("vorlat_only");
    }

    /** Listens with the engine's policy of that name: whether it asks its own server or the phone first. */
    public void recognize(String policy) {
        if (recognizer != null)
            recognizer.close();
        ended = false;
        heard = null;
        Bundle settings = new Bundle();
        settings.putString("model", "maps");
        settings.putString("asr_policy", policy);
        recognizer = dictova.recognize(settings, this);
    }
}
