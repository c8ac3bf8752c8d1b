package vorlat.vorlatmaps.cache;

/**
 * Owns the tile cache on behalf of its clients. On a phone it may be a process of its own; here it shares the engine's,
 * and runs from the first client's start to the last one's stop.
 */
public final class TileStorageService {
    /** The cache of one scale and language. */
    public static final class Storage {
        private long nativeObject;

        private Storage() {}

        private native void init(int scale, String language);

        private synchronized native void shutdown();

        public synchronized native void erase();

        public synchronized native long size();

        public synchronized native void readTiles(TileData[] tiles);

        /** Copies the tiles' bytes before it returns. */
        public synchronized native void writeTiles(TileData[] tiles);
    }

    private static final TileStorageService INSTANCE = new TileStorageService();

    private boolean available;
    private int clients;

    private TileStorageService() {}

    public static TileStorageService get() {
        return INSTANCE;
    }

    /** Whether clients that start from now on find the service. Without it the engine keeps a cache of its own. */
    public synchronized void setAvailable(boolean available) {
        this.available = available;
    }

    /** Null when the service is not available. */
    public synchronized Storage open(int scale, String language) {
        if (!available)
            return null;
        if (clients++ == 0)
            startService();
        Storage storage = new Storage();
        storage.init(scale, language);
        return storage;
    }

    public synchronized void close(Storage storage) {
        storage.shutdown();
        if (--clients == 0)
            stopService();
    }

    private native void startService();

    private native void stopService();
}
