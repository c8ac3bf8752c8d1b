package vorlat.vorlatorvik.widgets.engine.data;

import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;

/** Names a package: a zip file, or a folder of the resources, with its final slash. */
public record WidgetInfo(boolean zip, String path, String localStylesUrl) {
    public static final String USUAL_STYLES_URL = "widget://styles.xml";

    /** The sample that is built in. */
    public static final WidgetInfo TOWN_GUIDE = new WidgetInfo(false, "widgets/town_guide/", USUAL_STYLES_URL);

    static WidgetInfo read(RecordReader in) {
        return new WidgetInfo(in.readInt() == 1, in.readString(), in.readString());
    }

    /** Requests number the two kinds the other way round than the engine's records do. */
    public int typeInRequests() {
        return zip ? 0 : 1;
    }

    public void write(RecordWriter out) {
        out.writeInt(typeInRequests()).writeString(path).writeString(localStylesUrl);
    }
}
