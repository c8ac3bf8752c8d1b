package vorlat.vorlatorvik.map.route;

import java.util.List;
import vorlat.core.RecordReader;

/** Lengths are metres, and times nanoseconds. {@code driving} is null on public transport. */
public record Route(int type, int length, long duration, boolean includesTraffic, int transfers, int walkLength,
        String summary, List<Segment> segments, Driving driving) {
    public static final int VEHICLE = 0;
    public static final int PUBLIC_TRANSPORT = 1;

    public record Driving(long jamsTime, boolean blocked, long restJamsTime, long bestTime, int bestLength,
            boolean reroutingRecommended, int hash) {
        static Driving read(RecordReader in) {
            return new Driving(in.readLong(), in.readBool(), in.readLong(), in.readLong(), in.readInt(), in.readBool(),
                    in.readInt());
        }
    }

    static Route read(RecordReader in) {
        int type = in.readInt();
        return new Route(type, in.readInt(), in.readLong(), in.readBool(), in.readInt(), in.readInt(), in.readString(),
                in.readList(item -> Segment.read(item, type == VEHICLE)), type == VEHICLE ? Driving.read(in) : null);
    }
}
