package vorlat.vorlatorvik.widgets.engine.data;

import vorlat.core.RecordReader;

/** What a package says about itself, in the phone's language. */
public record WidgetDescription(WidgetInfo info, int version, int apiVersion, String author, String id, String name,
        String description, String changeLog, boolean hidden) {
    public static WidgetDescription read(RecordReader in) {
        return new WidgetDescription(WidgetInfo.read(in), in.readInt(), in.readInt(), in.readString(), in.readString(),
                in.readString(), in.readString(), in.readString(), in.readBool());
    }
}
