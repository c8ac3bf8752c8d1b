package vorlat.vorlatorvik.map.route;

import vorlat.core.RecordReader;

public record Position(float latitude, float longitude) {
    static Position read(RecordReader in) {
        return new Position(in.readFloat(), in.readFloat());
    }
}
