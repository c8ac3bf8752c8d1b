package vorlat.core;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Function;

/** Reads a record that the engine has written. One that ends too early is a {@link RuntimeException}. */
public final class RecordReader {
    private final ByteBuffer buffer;

    public RecordReader(ByteBuffer buffer) {
        this.buffer = buffer.duplicate().order(ByteOrder.LITTLE_ENDIAN);
    }

    /**
     * Reads the one record of a buffer that was made for it, and fails if the reader stops short of its last field.
     * Such a buffer may be longer than its record, but the rest is zeros.
     */
    public static <T> T readWhole(ByteBuffer buffer, Function<RecordReader, T> reader) {
        RecordReader in = new RecordReader(buffer);
        T value = reader.apply(in);
        while (in.buffer.hasRemaining()) {
            if (in.buffer.get() != 0)
                throw new IllegalStateException("unread data at byte " + (in.buffer.position() - 1));
        }
        return value;
    }

    public boolean readBool() {
        return buffer.get() != 0;
    }

    public byte readByte() {
        return buffer.get();
    }

    public short readShort() {
        return buffer.getShort();
    }

    public int readInt() {
        return buffer.getInt();
    }

    public long readLong() {
        return buffer.getLong();
    }

    public float readFloat() {
        return buffer.getFloat();
    }

    public byte[] readBytes(int count) {
        byte[] bytes = new byte[count];
        buffer.get(bytes);
        return bytes;
    }

    public String readString() {
        return new String(readBytes(readInt()), StandardCharsets.UTF_8);
    }

    public <T> List<T> readList(Function<RecordReader, T> item) {
        List<T> items = new ArrayList<>();
        for (int left = readInt(); left > 0; left--)
            items.add(item.apply(this));
        return items;
    }

    /** A flag, then the value if it is set; null otherwise. */
    public <T> T readOptional(Function<RecordReader, T> value) {
        return readBool() ? value.apply(this) : null;
    }
}
