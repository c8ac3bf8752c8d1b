package vorlat.vorlatmaps.search.protocol;

import java.nio.ByteBuffer;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;

/**
 * Runs one search at a time. It is used and answers on the thread that made it, which has a looper and is registered
 * with the engine; any thread may close it. Made on any other thread, where no answer could reach it, it throws an
 * {@link IllegalStateException}.
 */
public final class GeoSearcher implements AutoCloseable {
    public static final int MODE_NONE = 0;
    public static final int MODE_ORGANIZATIONS = 2;
    public static final int MODE_ADDRESSES = 4;
    public static final int MODE_QUERY = 6;
    public static final int MODE_STREET_BUILDINGS = 10;
    public static final int MODE_OBJECT_BY_OID = 11;

    public interface Listener {
        void onResult(SearchResult result);

        @CalledByEngine
        void onError();

        /** What the engine calls. */
        @CalledByEngine
        default void handleSearchResult(ByteBuffer record) {
            onResult(RecordReader.readWhole(record, SearchResult::read));
        }
    }

    private volatile long handle;

    public GeoSearcher(Listener listener) {
        handle = nativeInit(listener);
    }

    public void search(String query, SearchContext context, int mode) {
        nativeSearchWithQuery(handle, query, context.toBuffer(), mode, 0, 0);
    }

    /** Asks for what follows the result so far. */
    public void searchMore(String query, SearchContext context, SearchResult soFar) {
        nativeSearchAdditionalResults(
                handle, query, context.toBuffer(), mode(), soFar.addresses().size(), soFar.organizations().size());
    }

    /** Adds to the result what is found in another place. */
    public void searchElsewhere(String query, SearchContext context) {
        nativeSearchWithNewContext(handle, query, context.toBuffer(), mode());
    }

    public void searchNearby(SearchContext context) {
        nativeSearchNearbyOrganizations(handle, context.toBuffer());
    }

    public void searchMoreNearby(SearchContext context, SearchResult soFar) {
        nativeSearchAdditionalNearbyOrganizations(handle, context.toBuffer(), soFar.organizations().size());
    }

    public void searchBuildings(Address street, SearchContext context) {
        nativeSearchStreetBuildings(handle, street.houseRequest(), context.toBuffer());
    }

    public void searchById(String oid, SearchContext context) {
        nativeSearchByOid(handle, oid, context.toBuffer());
    }

    public void clear() {
        nativeClearSearchResults(handle);
    }

    public int mode() {
        return nativeGetGeoSearchMode(handle);
    }

    /** Whether the last request began a fresh search. */
    public boolean isResultInitial() {
        return nativeIsResultInitial(handle);
    }

    @Override
    public synchronized void close() {
        nativeDestroy(handle);
        handle = 0;
    }

    private native long nativeInit(Listener listener);
    private native void nativeDestroy(long handle);
    private native int nativeGetGeoSearchMode(long handle);
    private native boolean nativeIsResultInitial(long handle);
    private native void nativeClearSearchResults(long handle);
    private native void nativeSearchWithQuery(
            long handle, String query, ByteBuffer context, int mode, int skipAddresses, int skipOrganizations);
    private native void nativeSearchAdditionalResults(
            long handle, String query, ByteBuffer context, int mode, int skipAddresses, int skipOrganizations);
    private native void nativeSearchNearbyOrganizations(long handle, ByteBuffer context);
    private native void nativeSearchAdditionalNearbyOrganizations(long handle, ByteBuffer context, int skip);
    private native void nativeSearchStreetBuildings(long handle, String street, ByteBuffer context);
    private native void nativeSearchWithNewContext(long handle, String query, ByteBuffer context, int mode);
    private native void nativeSearchByOid(long handle, String oid, ByteBuffer context);
}
