package vorlat.vorlatorvik.widgets.engine;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;
import vorlat.vorlatorvik.widgets.engine.data.TransportLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetDescription;
import vorlat.vorlatorvik.widgets.engine.data.WidgetInfo;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetUrl;

/** Has the engine read widget packages and their layers. Main thread only. */
public final class WidgetManager implements AutoCloseable {
    /** The engine calls these by name. */
    private record Receiver(WidgetListener listener) {
        @CalledByEngine
        void onError() {
            listener.onError();
        }

        @CalledByEngine
        void onDescriptionObtained(ByteBuffer record) {
            listener.onDescription(RecordReader.readWhole(record, WidgetDescription::read));
        }

        @CalledByEngine
        void onDescriptionsObtained(ByteBuffer record) {
            listener.onDescriptions(descriptionsIn(record));
        }

        @CalledByEngine
        void onCustomDescriptionsObtained(ByteBuffer record) {
            listener.onCustomDescriptions(descriptionsIn(record));
        }

        @CalledByEngine
        void onConfigObtained(ByteBuffer record) {
            listener.onConfig(RecordReader.readWhole(record, WidgetConfig::read));
        }

        @CalledByEngine
        void onLayerObtained(ByteBuffer record) {
            listener.onLayer(RecordReader.readWhole(record, WidgetLayer::read));
        }

        @CalledByEngine
        void onPublicTransportLayerObtained(ByteBuffer record) {
            listener.onTransportLayer(RecordReader.readWhole(record, TransportLayer::read));
        }

        private static List<WidgetDescription> descriptionsIn(ByteBuffer record) {
            return RecordReader.readWhole(record, in -> in.readList(WidgetDescription::read));
        }
    }

    private long handle;

    public WidgetManager(WidgetListener listener, float scale) {
        handle = nativeInit(new Receiver(listener), scale);
    }

    /** Whether the map's metadata announces live vehicles at a world point that is in view. */
    public static native boolean isGpsBusesInMeta(int x, int y);

    public void requestDescription(WidgetInfo widget) {
        nativeRequestWidgetDescription(widget.path(), widget.typeInRequests(), widget.localStylesUrl(), handle);
    }

    public void requestDescriptions(List<WidgetInfo> widgets) {
        RecordWriter out = new RecordWriter();
        out.writeList(widgets, widget -> widget.write(out));
        nativeRequestWidgetDescriptions(out.toBuffer(), handle);
    }

    /** Of the packages on removable storage. */
    public void requestCustomDescriptions() {
        nativeRequestCustomWidgetDescriptions(handle);
    }

    public void requestConfig(WidgetInfo widget) {
        nativeRequestWidgetConfig(widget.path(), widget.typeInRequests(), widget.localStylesUrl(), handle);
    }

    /** The kind is that of {@link WidgetConfig.Action#layerKind}. The action's name comes back with the layer. */
    public void requestLayer(WidgetInfo widget, String action, WidgetUrl url, int kind) {
        RecordWriter out = new RecordWriter().writeString(action);
        url.write(out);
        nativeRequestWidgetLayer(
                widget.path(), widget.typeInRequests(), out.writeInt(kind).toBuffer(), widget.localStylesUrl(), handle);
    }

    public void cancelAll() {
        nativeCancelAll(handle);
    }

    /** Cancels what is under way. The layers that were delivered stay usable. */
    @Override
    public void close() {
        nativeClose(handle);
        handle = 0;
    }

    private static native long nativeInit(Object listener, float scale);
    private static native void nativeRequestWidgetDescription(String path, int type, String stylesUrl, long handle);
    private static native void nativeRequestWidgetDescriptions(ByteBuffer widgets, long handle);
    private static native void nativeRequestCustomWidgetDescriptions(long handle);
    private static native void nativeRequestWidgetConfig(String path, int type, String stylesUrl, long handle);
    private static native void nativeRequestWidgetLayer(
            String path, int type, ByteBuffer request, String stylesUrl, long handle);
    private static native void nativeCancelAll(long handle);
    private static native void nativeClose(long handle);
}
