package service.tiles;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HexFormat;

/** A tile as it travels and as it is cached: a header, then the payload. */
public final class TileBlob {
    public static final int HEADER_BYTES = 38;

    private static final int CHECKSUM_OFFSET = 8;
    private static final int CHECKSUM_BYTES = 16;

    private TileBlob() {}

    /** The checksum covers only the payload, so a tile that a new version leaves unchanged keeps it. */
    public static byte[] of(byte[] payload, int version, int scale) {
        ByteBuffer blob = ByteBuffer.allocate(HEADER_BYTES + payload.length).order(ByteOrder.LITTLE_ENDIAN);
        blob.put("VTLD".getBytes(StandardCharsets.US_ASCII)).putShort((short) 1).putShort((short) 1);
        blob.put(digest(payload), 0, CHECKSUM_BYTES);
        blob.putShort((short) version).putInt(0).putShort((short) (scale - 100)).putShort((short) 0);
        return blob.putInt(blob.capacity()).put(payload).array();
    }

    public static String checksumOf(byte[] blob) {
        return HexFormat.of().formatHex(blob, CHECKSUM_OFFSET, CHECKSUM_OFFSET + CHECKSUM_BYTES);
    }

    private static byte[] digest(byte[] payload) {
        try {
            return MessageDigest.getInstance("SHA-256").digest(payload);
        } catch (NoSuchAlgorithmException impossible) {
            throw new AssertionError(impossible);
        }
    }
}
