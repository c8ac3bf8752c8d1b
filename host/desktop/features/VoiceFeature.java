package desktop.features;

import android.os.Bundle;
import desktop.Demo;
import desktop.Feature;
import java.util.List;
import phone.Clock;
import phone.Dictation;
import phone.Microphone;
import phone.Phone;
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
final class VoiceFeature implements Feature, MapListener, RecognizerListener {
    private static final double SPEECH_SECONDS = 1.5;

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

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withoutPicture("voice", this::visit));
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
        demo.say("recognition failed: " + error);
    }

    private void speak() {
        Microphone.play(Voice.utterance(dictova.settings().getInt("sample_rate"), SPEECH_SECONDS, Voice.QUIET));
        recognize("vorlat_only");
    }

    private void recognize(String policy) {
        if (recognizer != null)
            recognizer.close();
        ended = false;
        heard = null;
        Bundle settings = new Bundle();
        settings.putString("model", "maps");
        settings.putString("asr_policy", policy);
        recognizer = dictova.recognize(settings, this);
    }

    private void visit() {
        Phone.await("the start-up reply", () -> configured);
        Clock.stop();
        try {
            speak();
            Microphone.recordToTheEnd();
            expect(SpeechGateway.heardStreet().name());
        } finally {
            Clock.run();
        }

        Dictation.install(Dictation.recognising(new byte[0], new String[] {"pharmacy"}, null));
        recognize("platform_first");
        expect("pharmacy");
        recognizer.close();
    }

    private void expect(String text) {
        Phone.await("the recognition", () -> ended);
        Demo.check(text.equals(heard), "to hear " + text);
    }
}
