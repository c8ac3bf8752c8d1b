package vorlat.feedback;

import java.nio.ByteBuffer;
import vorlat.core.RecordWriter;

/** What the application knows of a problem. The engine adds the time, the position and the radio surroundings. */
public final class UserReport {
    public record MapView(int layerId, float latitude, float longitude, int zoom) {}

    private final String serverUrl;
    public String reportClass = "";
    public String comment = "";
    public String login = "";
    public String oauthToken = "";
    public int clientId;
    public int build;
    public String phoneMake = "";
    public String phoneModel = "";
    public long freeMemory;
    public long heap;
    public boolean sendsTraffic;
    /** Null while no map is shown. */
    public MapView mapView;
    public byte[] voice = {};
    public int voiceFrequency;
    public byte[] screen = {};
    public byte[] log = {};

    public UserReport(String serverUrl) {
        this.serverUrl = serverUrl;
    }

    public ByteBuffer toRecord() {
        RecordWriter out = new RecordWriter();
        out.writeInt(clientId).writeInt(/* reserved */ 0).writeLong(freeMemory);
        out.writeOptional(mapView,
                view
                -> out.writeInt(view.layerId).writeFloat(view.latitude).writeFloat(view.longitude).writeInt(view.zoom));
        out.writeBool(sendsTraffic).writeLong(heap).writeString(phoneMake).writeString(phoneModel);
        out.writeString(comment).writeBlock(voice).writeString(/* reserved */ "").writeString(serverUrl);
        out.writeString(login).writeBlock(screen).writeInt(build).writeBlock(log).writeString(reportClass);
        return out.writeInt(voiceFrequency).writeString(oauthToken).toBuffer();
    }
}
