package service.offline;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.List;
import service.MapLayer;
import service.town.Tile;

/** Writes a file of the engine's tile cache, which holds a square of tiles; see docs/formats/tile-cache.md. */
final class CacheFile {
    record Entry(Tile tile, byte[] blob) {}

    private static final int SQUARE_SIDE = 128;
    private static final int MASTER_BYTES = 65_536;
    private static final int BITMAP_OFFSET = 16;
    private static final int RESIDUAL_FLAG_OFFSET = 8_720;
    private static final int RESIDUAL_BLOCK_OFFSET = 9_216;
    private static final int TILE_TABLE_OFFSET = 32_768;
    private static final int BLOCK_BYTES = 32_768;
    private static final int BLOCK_PAYLOAD_BYTES = BLOCK_BYTES - 10;
    private static final int TILES_IN_A_CHAIN = 16;

    private final ByteBuffer master = littleEndian(MASTER_BYTES);
    private final ByteArrayOutputStream blocks = new ByteArrayOutputStream();

    private CacheFile() {
        master.put(ascii("VMCF")).putShort((short) 32).putShort((short) 1).putInt(0).putShort((short) 32);
        master.put(RESIDUAL_FLAG_OFFSET, (byte) 1);
        master.position(RESIDUAL_BLOCK_OFFSET).put(ascii("VBLK")).putShort((short) 1);
    }

    /** The file that holds a tile, relative to the cache directory. */
    static String pathOf(MapLayer layer, Tile tile) {
        StringBuilder path = new StringBuilder(layer.id + "/" + tile.zoom());
        for (int digit = Math.max(0, tile.zoom() / 4 - 2); digit >= 0; digit--) {
            int shift = 8 + 4 * digit;
            path.append(String.format("/%x%x", tile.x() >> shift & 0xF, tile.y() >> shift & 0xF));
        }
        return path.append(2 * (tile.x() / SQUARE_SIDE % 2) + tile.y() / SQUARE_SIDE % 2).toString();
    }

    static byte[] of(List<Entry> entries) {
        CacheFile file = new CacheFile();
        for (int first = 0; first < entries.size(); first += TILES_IN_A_CHAIN)
            file.addChain(entries.subList(first, Math.min(first + TILES_IN_A_CHAIN, entries.size())));
        return littleEndian(MASTER_BYTES + file.blocks.size())
                .put(file.master.array())
                .put(file.blocks.toByteArray())
                .array();
    }

    private void addChain(List<Entry> entries) {
        int content = entries.stream().mapToInt(entry -> Integer.BYTES + Short.BYTES + entry.blob.length).sum();
        int further = 0;
        while (Short.BYTES * further + content > (further + 1) * BLOCK_PAYLOAD_BYTES)
            further++;
        int lead = blocks.size() / BLOCK_BYTES + 1;

        ByteBuffer stream = littleEndian((further + 1) * BLOCK_PAYLOAD_BYTES);
        for (int i = 1; i <= further; i++)
            stream.putShort((short) (lead + i));
        for (Entry entry : entries) {
            int index = entry.tile.x() % SQUARE_SIDE + SQUARE_SIDE * (entry.tile.y() % SQUARE_SIDE);
            stream.putInt(entry.blob.length).putShort((short) index);
            master.putShort(TILE_TABLE_OFFSET + Short.BYTES * index, (short) lead);
        }
        entries.forEach(entry -> stream.put(entry.blob));

        addBlock(stream, 0, 3, further, entries.size());
        for (int i = 1; i <= further; i++)
            addBlock(stream, i, 2, 0, 0);
    }

    private void addBlock(ByteBuffer stream, int place, int flags, int furtherBlocks, int tiles) {
        int bit = blocks.size() / BLOCK_BYTES;
        int usage = BITMAP_OFFSET + bit / 8;
        master.put(usage, (byte) (master.get(usage) | 0x80 >> bit % 8));

        ByteBuffer block = littleEndian(BLOCK_BYTES).put(ascii("VBLK")).putShort((short) 1);
        block.put((byte) flags).put((byte) furtherBlocks).putShort((short) tiles);
        blocks.writeBytes(block.put(stream.array(), place * BLOCK_PAYLOAD_BYTES, BLOCK_PAYLOAD_BYTES).array());
    }

    private static ByteBuffer littleEndian(int size) {
        return ByteBuffer.allocate(size).order(ByteOrder.LITTLE_ENDIAN);
    }

    private static byte[] ascii(String text) {
        return text.getBytes(StandardCharsets.US_ASCII);
    }
}
