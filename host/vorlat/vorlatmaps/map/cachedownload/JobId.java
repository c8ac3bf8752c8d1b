package vorlat.vorlatmaps.map.cachedownload;

import vorlat.core.RecordReader;

public record JobId(int map, int datasource) {
    static JobId read(RecordReader in) {
        return new JobId(in.readInt(), in.readInt());
    }
}
