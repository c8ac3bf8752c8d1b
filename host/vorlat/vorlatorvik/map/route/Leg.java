package vorlat.vorlatorvik.map.route;

import java.util.List;
import vorlat.core.RecordReader;

/** What a segment is on public transport. Colours are 0xRRGGBBAA, the time nanoseconds and the distance metres. */
public record Leg(int colour, int nightColour, int type, int lineColour, String lineName, long time, int distance,
        List<String> stations, List<Transport> transports) {
    /** By car. */
    public static final int NONE = 0;
    public static final int WALK = 1;
    public static final int WAIT = 2;
    public static final int TRANSFER = 3;
    public static final int UNDERGROUND = 4;
    public static final int GROUND_TRANSPORT = 5;
    public static final int TAXI = 6;
    /** A ride on a vehicle that the reply gives no known type. */
    public static final int OTHER = 7;

    /** The colour may be null. */
    public record Transport(int type, String id, String name, Integer colour) {
        static Transport read(RecordReader in) {
            return new Transport(
                    in.readInt(), in.readString(), in.readString(), in.readOptional(RecordReader::readInt));
        }
    }

    static Leg read(RecordReader in) {
        return new Leg(readColour(in), readColour(in), in.readInt(), readColour(in), in.readString(), in.readLong(),
                in.readInt(), in.readList(RecordReader::readString), in.readList(Transport::read));
    }

    private static int readColour(RecordReader in) {
        return Integer.reverseBytes(in.readInt());
    }
}
