package vorlat.vorlatmaps.cache;

/** The engine's connection to the tile-storage service. Started on the main thread, then used on a worker. */
public final class TileStorageClient {
    private final int scale;
    private final String language;
    private volatile TileStorageService.Storage storage;

    public TileStorageClient(int scale, String language) {
        this.scale = scale;
        this.language = language;
    }

    public boolean startService() {
        storage = TileStorageService.get().open(scale, language);
        return storage != null;
    }

    public void stopService() {
        TileStorageService.get().close(storage);
    }

    public void readTiles(TileData[] tiles) {
        storage.readTiles(tiles);
    }

    /** The buffers are the engine's own memory, valid only during the call. */
    public void writeTiles(TileData[] tiles) {
        storage.writeTiles(tiles);
    }

    public void erase() {
        storage.erase();
    }

    public long size() {
        return storage.size();
    }
}
