package vorlat.vorlatorvik.map.route;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.RecordReader;

/** The alternatives of one build, and what was asked for. */
public record RouteSet(List<Route> routes, RouteParameters parameters) {
    public static RouteSet read(ByteBuffer routes, ByteBuffer parameters) {
        return new RouteSet(RecordReader.readWhole(routes, in -> in.readList(Route::read)),
                RecordReader.readWhole(parameters, RouteParameters::read));
    }
}
