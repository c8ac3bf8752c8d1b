package vorlat.vorlatorvik.widgets.engine.data;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.RecordReader;

/** Pixels from an object's place on the screen. */
public record Offset(int x, int y) {
    static Offset in(ByteBuffer record) {
        List<Integer> pair = RecordReader.readWhole(record, in -> in.readList(RecordReader::readInt));
        return new Offset(pair.get(0), pair.get(1));
    }
}
