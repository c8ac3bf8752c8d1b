package scenarios.speech;

import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import phone.Phone;
import vorlat.dictova.Recognition;
import vorlat.dictova.RecognizerListener;
import vorlat.dictova.SpeechError;

/** Writes a recognition's events down, a word each; a terminal event is the name of its outcome or error. */
final class Heard implements RecognizerListener {
    final ByteArrayOutputStream sound = new ByteArrayOutputStream();
    Consumer<String> afterEvent = event -> {};
    Recognition recognition;
    float loudest;

    private final List<String> events = new ArrayList<>();
    private boolean ended;

    String events() {
        return String.join(" ", events);
    }

    /** Without the buffers and powers. */
    String milestones() {
        return events().replaceAll(" (buffer|power)", "");
    }

    String awaitEnd() {
        Phone.await("the end of the recognition", () -> ended);
        return milestones();
    }

    @Override
    public void onRecordingBegin() {
        add("recording");
    }

    @Override
    public void onSpeakingBegin() {
        add("speaking");
    }

    @Override
    public void onRecordingDone() {
        add("done");
    }

    @Override
    public void onBufferReceived(byte[] pcm) {
        sound.writeBytes(pcm);
        add("buffer");
    }

    @Override
    public void onPowerChanged(float decibels) {
        loudest = Math.max(loudest, decibels);
        add("power");
    }

    @Override
    public void onResults(Recognition results) {
        recognition = results;
        ended = true;
        add(results.outcome().name());
    }

    @Override
    public void onError(SpeechError error) {
        ended = true;
        add(error.name());
    }

    private void add(String event) {
        events.add(event);
        afterEvent.accept(event);
    }
}
