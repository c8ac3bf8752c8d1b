package vorlat.vorlatorvik.widgets.engine;

import java.util.List;
import vorlat.vorlatorvik.widgets.engine.data.TransportLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetDescription;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;

/** Gets one call for each request, in their order, on the main thread. It owns the layers, and must close them. */
public interface WidgetListener {
    void onError();

    default void onDescription(WidgetDescription description) {}
    default void onDescriptions(List<WidgetDescription> descriptions) {}
    default void onCustomDescriptions(List<WidgetDescription> descriptions) {}
    default void onConfig(WidgetConfig config) {}

    void onLayer(WidgetLayer layer);
    void onTransportLayer(TransportLayer layer);
}
