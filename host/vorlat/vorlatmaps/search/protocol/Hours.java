package vorlat.vorlatmaps.search.protocol;

import java.util.List;
import vorlat.core.RecordReader;

/** @param statusUntil null when the reply does not say */
public record Hours(List<String> texts, List<Availability> week, Status status, Time statusUntil) {
    public enum Status { OPEN, CLOSED, UNKNOWN }

    public enum Kind { TIMED, ALL_DAY, UNAVAILABLE }

    public record Time(int hour, int minute, int second) {
        static Time read(RecordReader in) {
            return new Time(in.readInt(), in.readInt(), in.readInt());
        }
    }

    public record Interval(Kind kind, Time from, Time to) {
        static Interval read(RecordReader in) {
            return new Interval(Kind.values()[in.readInt()], Time.read(in), Time.read(in));
        }
    }

    /** @param days a bit for each day, from Monday in bit 0 */
    public record Availability(int days, List<Interval> intervals) {
        static Availability read(RecordReader in) {
            return new Availability(in.readInt(), in.readList(Interval::read));
        }
    }

    static Hours read(RecordReader in) {
        return new Hours(in.readList(RecordReader::readString), in.readList(Availability::read),
                Status.values()[in.readInt()], in.readOptional(Time::read));
    }
}
