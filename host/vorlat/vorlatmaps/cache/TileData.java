package vorlat.vorlatmaps.cache;

import java.nio.ByteBuffer;
import vorlat.core.CalledByEngine;

/** One tile on its way to or from the tile-storage service. The engine reads and writes the fields by name. */
public final class TileData {
    public static final int FOUND = 1;
    public static final int NOT_FOUND = 3;
    public static final int FAILED = 4;

    public final int x;
    public final int y;
    public final int z;
    public final int layer;
    public final boolean onlyCheck;
    public int result;
    /** Direct, or null. All of its capacity is the tile. */
    public ByteBuffer buffer;

    @CalledByEngine
    public TileData(int x, int y, int z, int layer, boolean onlyCheck, int result, ByteBuffer buffer) {
        this.x = x;
        this.y = y;
        this.z = z;
        this.layer = layer;
        this.onlyCheck = onlyCheck;
        this.result = result;
        this.buffer = buffer;
    }
}
