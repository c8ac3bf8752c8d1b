package scenarios.widgets;

import static org.junit.jupiter.api.Assertions.assertInstanceOf;

import java.util.ArrayDeque;
import java.util.List;
import java.util.Queue;
import phone.Phone;
import vorlat.vorlatorvik.widgets.engine.WidgetListener;
import vorlat.vorlatorvik.widgets.engine.data.TransportLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetDescription;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;

/** Queues what a widget manager reports. */
class Answers implements WidgetListener {
    record Failure() {}

    record Listed(List<WidgetDescription> descriptions) {}

    record Found(List<WidgetDescription> descriptions) {}

    private final Queue<Object> queue = new ArrayDeque<>();

    /** Waits for the next answer, which must be of that type. */
    <T> T next(Class<T> type) {
        Phone.await("an answer", () -> !queue.isEmpty());
        return assertInstanceOf(type, queue.remove());
    }

    boolean isEmpty() {
        return queue.isEmpty();
    }

    @Override
    public void onError() {
        queue.add(new Failure());
    }

    @Override
    public void onDescription(WidgetDescription description) {
        queue.add(description);
    }

    @Override
    public void onDescriptions(List<WidgetDescription> descriptions) {
        queue.add(new Listed(descriptions));
    }

    @Override
    public void onCustomDescriptions(List<WidgetDescription> descriptions) {
        queue.add(new Found(descriptions));
    }

    @Override
    public void onConfig(WidgetConfig config) {
        queue.add(config);
    }

    @Override
    public void onLayer(WidgetLayer layer) {
        queue.add(layer);
    }

    @Override
    public void onTransportLayer(TransportLayer layer) {
        queue.add(layer);
    }
}
