package scenarios.tiles;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import service.town.Tile;

/** Reads a cache of zoom 12 to 15 as docs/formats/tile-cache.md describes it, without the engine. */
record CacheFiles(Path layerFolder) {
    private static final int BLOCK = 32768;
    private static final int BLOCK_HEADER = 10;

    Path fileOf(Tile tile) {
        return layerFolder.resolve(String.format("%d/%x%x/%x%x%d", tile.zoom(), tile.x() >> 12, tile.y() >> 12,
                tile.x() >> 8 & 15, tile.y() >> 8 & 15, (tile.x() >> 6 & 2) + (tile.y() >> 7 & 1)));
    }

    /** Null when the tile is not stored. */
    byte[] read(Tile tile) throws IOException {
        if (!Files.exists(fileOf(tile)))
            return null;
        ByteBuffer file = ByteBuffer.wrap(Files.readAllBytes(fileOf(tile))).order(ByteOrder.LITTLE_ENDIAN);
        int index = tile.x() % 128 + 128 * (tile.y() % 128);
        int lead = file.getChar(BLOCK + 2 * index);
        if (lead != 0)
            return find(file, (lead + 1) * BLOCK, index);
        return file.get(8720) == 0 ? find(file, 9216, index) : null;
    }

    private static byte[] find(ByteBuffer file, int lead, int index) {
        int further = file.get(lead + 7) & 0xFF;
        int tiles = file.getChar(lead + 8);
        ByteBuffer stream = ByteBuffer.allocate((further + 1) * BLOCK).order(ByteOrder.LITTLE_ENDIAN);
        stream.put(file.slice(lead + BLOCK_HEADER, BLOCK - BLOCK_HEADER));
        for (int block = 0; block < further; block++)
            stream.put(file.slice((stream.getChar(2 * block) + 1) * BLOCK + BLOCK_HEADER, BLOCK - BLOCK_HEADER));

        int offset = 2 * further + 6 * tiles;
        for (int entry = 2 * further; entry < 2 * further + 6 * tiles; entry += 6) {
            byte[] blob = new byte[stream.getInt(entry)];
            if (stream.getChar(entry + 4) == index) {
                stream.get(offset, blob);
                return blob;
            }
            offset += blob.length;
        }
        return null;
    }
}
