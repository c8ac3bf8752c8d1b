package vorlat.vorlatorvik;

import vorlat.core.RecordReader;

public record MapLayer(int id, String requestName, String name, int version, boolean service, int sizeInPixels,
        boolean allowsNightMode, boolean custom) {
    static MapLayer read(RecordReader in) {
        return new MapLayer(in.readInt(), in.readString(), in.readString(), in.readInt(), in.readBool(), in.readInt(),
                in.readBool(), in.readBool());
    }
}
