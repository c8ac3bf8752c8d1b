package vorlat.vorlatorvik;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.util.function.Consumer;
import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;

/** A copy of the engine's settings, in the order of their record. Main thread only. */
public final class OrvikSettings {
    public static final int NIGHT_NEVER = 0;
    public static final int NIGHT_ALWAYS = 1;
    public static final int NIGHT_AUTOMATIC = 2;

    public static final int RASTER_MAP = 0;
    public static final int RASTER_SATELLITE = 1;
    public static final int RASTER_HYBRID = 2;

    public boolean raster;
    public boolean camera2D;
    public int nightMode;
    public int rasterMode;
    public boolean jamsVisible;
    public String uuid;
    public int ownNumber;
    public boolean ownFirstFlag;
    public boolean production;
    public boolean ownSecondFlag;
    public boolean hd;
    public String language;
    public String startupHost;
    public boolean thinRoute;
    public boolean rotation3D;

    private OrvikSettings(RecordReader in) {
        raster = in.readBool();
        camera2D = in.readBool();
        nightMode = in.readInt();
        rasterMode = in.readInt();
        jamsVisible = in.readBool();
        uuid = in.readString();
        ownNumber = in.readInt();
        ownFirstFlag = in.readBool();
        production = in.readBool();
        ownSecondFlag = in.readBool();
        hd = in.readBool();
        language = in.readString();
        startupHost = in.readString();
        thinRoute = in.readBool();
        rotation3D = in.readBool();
    }

    public static native ByteBuffer doLoad();

    /**
     * Applies the values that differ, and saves the settings.
     *
     * @throws IOException when the settings could not be saved; the values apply all the same, until the engine stops
     */
    public static native void doStore(ByteBuffer record) throws IOException;

    public static OrvikSettings load() {
        return RecordReader.readWhole(doLoad(), OrvikSettings::new);
    }

    /**
     * Changes the values, which then apply at once, and saves them.
     *
     * @throws UncheckedIOException when they could not be saved, and so last only until the engine stops
     */
    public static void change(Consumer<OrvikSettings> change) {
        OrvikSettings settings = load();
        change.accept(settings);
        settings.store();
    }

    private void store() {
        RecordWriter out = new RecordWriter();
        out.writeBool(raster).writeBool(camera2D).writeInt(nightMode).writeInt(rasterMode).writeBool(jamsVisible);
        out.writeString(uuid)
                .writeInt(ownNumber)
                .writeBool(ownFirstFlag)
                .writeBool(production)
                .writeBool(ownSecondFlag);
        out.writeBool(hd).writeString(language).writeString(startupHost).writeBool(thinRoute).writeBool(rotation3D);
        try {
            doStore(out.toBuffer());
        } catch (IOException notSaved) {
            throw new UncheckedIOException(notSaved);
        }
    }
}
