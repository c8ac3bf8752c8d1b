package vorlat.vorlatorvik.widgets.engine.data;

import java.util.List;
import vorlat.core.RecordReader;

/** An ordinary layer. Closing it closes all of its styles. */
public record WidgetLayer(WidgetInfo info, WidgetStyle style, List<GeoObject> objects, String url, String action,
        String requestedBy) implements AutoCloseable {
    public record BalloonItem(WidgetStyle style, String text, boolean icon) {
        static BalloonItem read(RecordReader in) {
            return new BalloonItem(new WidgetStyle(in), in.readString(), in.readInt() == 1);
        }
    }

    public record Balloon(List<BalloonItem> title, List<BalloonItem> subtitle) {
        static Balloon read(RecordReader in) {
            return new Balloon(in.readList(BalloonItem::read), in.readList(BalloonItem::read));
        }
    }

    /** The speed and the kind may be null. */
    public record Camera(List<Integer> directions, Integer speed, Integer kind) {
        static Camera read(RecordReader in) {
            return new Camera(in.readList(RecordReader::readInt), in.readOptional(RecordReader::readInt),
                    in.readOptional(RecordReader::readInt));
        }
    }

    /** The balloon and the camera may be null. */
    public record GeoObject(Shape shape, String url, String action, Balloon balloon, Camera camera) {
        static GeoObject read(RecordReader in) {
            return new GeoObject(Shape.read(in), in.readString(), in.readString(), in.readOptional(Balloon::read),
                    in.readOptional(Camera::read));
        }

        private void close() {
            shape.style().close();
            if (balloon != null) {
                balloon.title().forEach(item -> item.style().close());
                balloon.subtitle().forEach(item -> item.style().close());
            }
        }
    }

    public static WidgetLayer read(RecordReader in) {
        return new WidgetLayer(WidgetInfo.read(in), new WidgetStyle(in), in.readList(GeoObject::read), in.readString(),
                in.readString(), in.readString());
    }

    @Override
    public void close() {
        style.close();
        objects.forEach(GeoObject::close);
    }
}
