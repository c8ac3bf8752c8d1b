package vorlat.core;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.Collection;
import java.util.function.Consumer;

/** Writes a record for the engine. */
public final class RecordWriter {
    private final ByteArrayOutputStream bytes = new ByteArrayOutputStream();

    public RecordWriter writeBool(boolean value) {
        return writeLittleEndian(value ? 1 : 0, Byte.BYTES);
    }

    public RecordWriter writeInt(int value) {
        return writeLittleEndian(value, Integer.BYTES);
    }

    public RecordWriter writeLong(long value) {
        return writeLittleEndian(value, Long.BYTES);
    }

    public RecordWriter writeFloat(float value) {
        return writeInt(Float.floatToIntBits(value));
    }

    public RecordWriter writeString(String text) {
        return writeBlock(text.getBytes(StandardCharsets.UTF_8));
    }

    /** A count, then the bytes. */
    public RecordWriter writeBlock(byte[] block) {
        writeInt(block.length);
        bytes.writeBytes(block);
        return this;
    }

    public <T> RecordWriter writeList(Collection<T> items, Consumer<T> item) {
        writeInt(items.size());
        items.forEach(item);
        return this;
    }

    /** A flag, then the value unless it is null. */
    public <T> RecordWriter writeOptional(T value, Consumer<T> writer) {
        writeBool(value != null);
        if (value != null)
            writer.accept(value);
        return this;
    }

    /** A direct buffer of exactly the record's length. */
    public ByteBuffer toBuffer() {
        return ByteBuffer.allocateDirect(bytes.size()).put(bytes.toByteArray()).flip();
    }

    private RecordWriter writeLittleEndian(long value, int size) {
        for (int i = 0; i < size; i++)
            bytes.write((int) (value >> i * Byte.SIZE));
        return this;
    }
}
