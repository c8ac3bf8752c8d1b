package vorlat.vorlatmaps.search.protocol;

import java.nio.ByteBuffer;
import vorlat.core.RecordWriter;

/** What a search is about: a point, the visible part of the map, or both. What is absent is null. */
public record SearchContext(LatLon point, Window window) {
    public record LatLon(double latitude, double longitude) {
        void write(RecordWriter out) {
            out.writeFloat((float) latitude).writeFloat((float) longitude);
        }
    }

    public record Window(LatLon topLeft, LatLon bottomRight, int zoom) {
        void write(RecordWriter out) {
            topLeft.write(out);
            bottomRight.write(out);
            out.writeInt(zoom).writeString(""); // The engine reads past this string.
        }
    }

    /** A point, in the middle of a window that reaches the given degrees to each side. */
    public static SearchContext around(double latitude, double longitude, double degrees, int zoom) {
        return new SearchContext(
                new LatLon(latitude, longitude), new Window(new LatLon(latitude + degrees, longitude - degrees),
                                                         new LatLon(latitude - degrees, longitude + degrees), zoom));
    }

    ByteBuffer toBuffer() {
        RecordWriter out = new RecordWriter();
        return out.writeOptional(point, it -> it.write(out)).writeOptional(window, it -> it.write(out)).toBuffer();
    }
}
