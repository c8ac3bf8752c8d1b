package vorlat.vorlatmaps.cache;

import vorlat.core.CalledByEngine;

/** The engine's connection to the tile-storage service. Started on the main thread, then used on a worker. */
public final class TileStorageClient {
    private final int scale;
    private final String language;
    private volatile TileStorageService.Storage storage;

    @CalledByEngine
    public TileStorageClient(int scale, String language) {
        this.scale = scale;
        this.language = language;
    }

    @CalledByEngine
    public boolean startService() {
        storage = TileStorageService.get().open(scale, language);
        return storage != null;
    }

    @CalledByEngine
    public void stopService() {
        TileStorageService.get().close(storage);
    }

    @CalledByEngine
    public void readTiles(TileData[] tiles) {
        storage.readTiles(tiles);
    }

    /** The buffers are the engine's own memory, valid only during the call. */
    @CalledByEngine
    public void writeTiles(TileData[] tiles) {
        storage.writeTiles(tiles);
    }

    @CalledByEngine
    public void erase() {
        storage.erase();
    }

    @CalledByEngine
    public long size() {
        return storage.size();
    }
}
