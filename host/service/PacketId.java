package service;

import java.nio.charset.StandardCharsets;
import java.util.zip.CRC32;

/** The checksum with which a client signs a payload: the CRC-32 of the payload XORed with a repeated key. */
public final class PacketId {
    private PacketId() {}

    public static byte[] xor(byte[] payload, String key) {
        byte[] pad = key.getBytes(StandardCharsets.UTF_8);
        byte[] result = payload.clone();
        for (int i = 0; pad.length > 0 && i < result.length; i++)
            result[i] ^= pad[i % pad.length];
        return result;
    }

    /** From 0 to 2^32 - 1. */
    public static long of(byte[] payload, String key) {
        CRC32 crc = new CRC32();
        crc.update(xor(payload, key));
        return crc.getValue();
    }

    /** @throws BadRequest unless {@code claimed} is the payload's id as an unsigned decimal number */
    public static void check(String claimed, byte[] payload, String key) {
        String expected = Long.toString(of(payload, key));
        BadRequest.unless(claimed.equals(expected), "packet id " + claimed + " should be " + expected);
    }
}
