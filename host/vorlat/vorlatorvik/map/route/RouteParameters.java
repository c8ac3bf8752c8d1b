package vorlat.vorlatorvik.map.route;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;
import vorlat.vorlatorvik.Position;

/** What to build. {@code assist} asks for guidance, and {@code rebuild} marks a build from the driver's position. */
public record RouteParameters(Position start, Position end, int type, boolean hasExtraData, boolean includesTraffic,
        boolean assist, int routeCount, boolean rebuild) {
    public static RouteParameters byCar(Position start, Position end, int routeCount) {
        return new RouteParameters(start, end, Route.VEHICLE, false, true, true, routeCount, false);
    }

    public static RouteParameters byPublicTransport(Position start, Position end) {
        return new RouteParameters(start, end, Route.PUBLIC_TRANSPORT, false, true, false, 1, false);
    }

    static RouteParameters read(RecordReader in) {
        return new RouteParameters(Position.read(in), Position.read(in), in.readInt(), in.readBool(), in.readBool(),
                in.readBool(), in.readInt(), in.readBool());
    }

    ByteBuffer toBuffer() {
        RecordWriter out = new RecordWriter();
        List.of(start, end).forEach(point -> out.writeFloat(point.latitude()).writeFloat(point.longitude()));
        out.writeInt(type).writeBool(hasExtraData).writeBool(includesTraffic).writeBool(assist);
        return out.writeInt(routeCount).writeBool(rebuild).toBuffer();
    }
}
