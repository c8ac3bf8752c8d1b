package vorlat.vorlatorvik.widgets.engine.data;

import java.util.List;
import vorlat.core.RecordReader;

/** A layer of live vehicles, with its timing in seconds. Closing it closes all of its styles. */
public record TransportLayer(WidgetInfo info, WidgetStyle style, List<Vehicle> vehicles, int nextUpdate, int expireIn,
        int retryTimeout, String requestedBy) implements AutoCloseable {
    public enum VehicleType { BUS, TROLLEYBUS, TRAMWAY, MINIBUS, TAXI }

    public record Vehicle(Shape shape, VehicleType type, int direction, int speed, String route, String routeName) {
        static Vehicle read(RecordReader in) {
            return new Vehicle(Shape.read(in), VehicleType.values()[in.readInt()], in.readInt(), in.readInt(),
                    in.readString(), in.readString());
        }
    }

    public static TransportLayer read(RecordReader in) {
        return new TransportLayer(WidgetInfo.read(in), new WidgetStyle(in), in.readList(Vehicle::read), in.readInt(),
                in.readInt(), in.readInt(), in.readString());
    }

    @Override
    public void close() {
        style.close();
        vehicles.forEach(vehicle -> vehicle.shape().style().close());
    }
}
