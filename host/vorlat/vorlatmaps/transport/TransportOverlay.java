package vorlat.vorlatmaps.transport;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.RecordReader;
import vorlat.vorlatorvik.WorldPoint;

/** The public-transport stops in view. Main thread only. */
public final class TransportOverlay {
    public record Lines(String transport, List<String> names) {
        static Lines read(RecordReader in) {
            return new Lines(in.readString(), in.readList(RecordReader::readString));
        }
    }

    public record Station(
            String kind, String id, int hash, String name, String extra, WorldPoint position, List<Lines> lines) {
        static Station read(RecordReader in) {
            return new Station(in.readString(), in.readString(), in.readInt(), in.readString(), in.readString(),
                    WorldPoint.read(in), in.readList(Lines::read));
        }
    }

    private TransportOverlay() {}

    /** The hashes of their ids, in ascending order. */
    public static native int[] getVisibleTransportStationsNative();

    /** Null without a map. */
    public static native ByteBuffer getTransportStationsByIdentifierNative(int[] hashes);

    public static List<Station> stationsWith(int... hashes) {
        ByteBuffer record = getTransportStationsByIdentifierNative(hashes);
        return record == null ? List.of() : RecordReader.readWhole(record, in -> in.readList(Station::read));
    }
}
