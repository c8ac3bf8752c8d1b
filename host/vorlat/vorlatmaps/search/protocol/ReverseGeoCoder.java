package vorlat.vorlatmaps.search.protocol;

import java.nio.ByteBuffer;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;

/** Finds the address at a point. Its threads are as for a {@link GeoSearcher}. */
public final class ReverseGeoCoder implements AutoCloseable {
    public interface Listener {
        void onAddress(Card address);

        @CalledByEngine
        void onAddressNotFound();

        @CalledByEngine
        void onError();

        /** What the engine calls. */
        @CalledByEngine
        default void onAddressFound(ByteBuffer record) {
            onAddress(RecordReader.readWhole(record, ReverseGeoCoder::readAddress));
        }
    }

    private volatile long handle;

    public ReverseGeoCoder(Listener listener) {
        handle = nativeInit(listener);
    }

    public void searchAddress(double latitude, double longitude) {
        nativeSearchAddress(handle, (float) latitude, (float) longitude);
    }

    @Override
    public synchronized void close() {
        nativeDestroy(handle);
        handle = 0;
    }

    private static Card readAddress(RecordReader in) {
        String title = in.readString();
        String subtitle = in.readString();
        String kind = in.readString();
        int zoomId = in.readInt();
        return new Card(Card.readPoint(in), title, subtitle, kind, zoomId);
    }

    private native long nativeInit(Listener listener);
    private native void nativeDestroy(long handle);
    private native void nativeSearchAddress(long handle, float latitude, float longitude);
}
