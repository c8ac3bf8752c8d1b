package vorlat.vorlatorvik.widgets.engine.data;

import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;

/** The name of a file in the package, or an outside URL. */
public record WidgetUrl(Type type, String text) {
    public enum Type { LOCAL, HTTP, BROKEN }

    static WidgetUrl read(RecordReader in) {
        return new WidgetUrl(Type.values()[in.readInt()], in.readString());
    }

    public void write(RecordWriter out) {
        out.writeInt(type.ordinal()).writeString(text);
    }
}
