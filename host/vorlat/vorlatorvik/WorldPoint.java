package vorlat.vorlatorvik;

import vorlat.core.RecordReader;

/** A point of the map's plane: x eastward and y southward, each from 0 to 2^31 - 1. */
public record WorldPoint(int x, int y) {
    public static WorldPoint read(RecordReader in) {
        return new WorldPoint(in.readInt(), in.readInt());
    }
}
