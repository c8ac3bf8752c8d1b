package vorlat.vorlatorvik;

import vorlat.core.RecordReader;

/** A place on the earth, in degrees. */
public record Position(float latitude, float longitude) {
    public static Position read(RecordReader in) {
        return new Position(in.readFloat(), in.readFloat());
    }
}
