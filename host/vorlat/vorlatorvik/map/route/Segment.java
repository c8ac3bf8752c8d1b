package vorlat.vorlatorvik.map.route;

import java.util.List;
import vorlat.core.RecordReader;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.WorldPoint;

/**
 * One manoeuvre, or one leg on public transport, where {@code street} describes it in words and {@code manoeuvre} is
 * null. The ends are null for a segment without points.
 */
public record Segment(
        String street, int action, End first, End last, WorldPoint min, WorldPoint max, Leg leg, Manoeuvre manoeuvre) {
    public record End(Position position, int zoom) {
        static End read(RecordReader in) {
            return new End(Position.read(in), in.readInt());
        }
    }

    public record Manoeuvre(boolean exit, int exitNumber, boolean blocked, List<String> labels) {
        static Manoeuvre read(RecordReader in) {
            return new Manoeuvre(in.readBool(), in.readInt(), in.readBool(), in.readList(RecordReader::readString));
        }
    }

    static Segment read(RecordReader in, boolean ofVehicle) {
        return new Segment(in.readString(), in.readInt(), in.readOptional(End::read), in.readOptional(End::read),
                WorldPoint.read(in), WorldPoint.read(in), Leg.read(in), ofVehicle ? Manoeuvre.read(in) : null);
    }
}
