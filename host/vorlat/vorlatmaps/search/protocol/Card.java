package vorlat.vorlatmaps.search.protocol;

import vorlat.core.RecordReader;
import vorlat.vorlatorvik.WorldPoint;

/** What every search result has. */
public record Card(WorldPoint position, String title, String subtitle, String kind, int zoomId) {
    static Card read(RecordReader in) {
        return new Card(readPoint(in), in.readString(), in.readString(), in.readString(), in.readInt());
    }

    /** Points in search records begin with their number of coordinates. */
    static WorldPoint readPoint(RecordReader in) {
        if (in.readInt() != 2)
            throw new IllegalStateException("a point has two coordinates");
        return WorldPoint.read(in);
    }
}
