package desktop.tour;

import desktop.Demo;
import desktop.features.VoiceFeature;
import java.util.List;
import phone.Clock;
import phone.Dictation;
import phone.Microphone;
import phone.Phone;
import service.SpeechGateway;

/** A street's name recognised by the engine's server, and a word by the phone's own recogniser. */
record VoiceStops(Demo demo, VoiceFeature feature) implements FeatureStops {

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withoutPicture("voice", this::visit));
    }

    private void visit() {
        Phone.await("the start-up reply", feature::isReady);
        Clock.stop();
        try {
            feature.speak();
            Microphone.recordToTheEnd();
            expect(SpeechGateway.heardStreet().name());
        } finally {
            Clock.run();
        }

        Dictation.install(Dictation.recognising(new byte[0], new String[] {"pharmacy"}, null));
        feature.recognize("platform_first");
        expect("pharmacy");
        feature.putAway();
    }

    private void expect(String text) {
        Phone.await("the recognition", feature::hasEnded);
        Demo.check(feature.heard().filter(text::equals).isPresent(), "to hear " + text);
    }
}
