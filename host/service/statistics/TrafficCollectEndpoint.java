package service.statistics;

import java.util.List;
import org.w3c.dom.Element;
import service.Multipart;
import service.PacketId;
import service.Parameters;

/** Takes the positions and speeds of a phone's drive. */
public final class TrafficCollectEndpoint extends UploadEndpoint {
    public static final String PATH = "trafficcollect/vmm_collect/2.x/";

    public TrafficCollectEndpoint() {
        super("traffic_collect");
    }

    @Override
    byte[] unpack(Parameters query, Multipart form) {
        for (String name : List.of("uuid", "sendtime", "packetid", "compressed", "oauth_token")) {
            if (query.has(name) || form.has(name))
                query.oneOf(name, form.text(name));
        }
        query.matching("sendtime", TIME);
        query.oneOf("compressed", "1");
        PacketId.check(query.text("packetid"), form.bytes("data"), query.uuid());
        return form.gunzipped("data");
    }

    @Override
    void check(Element root, String uuid) {
        for (Element point : atLeastOne(root, "point")) {
            expectPosition(point);
            expectAttribute(point, "avg_speed", "\\d+");
            expectAttribute(point, "direction", "\\d*");
            expectAttribute(point, "time", TIME);
            expectAttribute(point, "charger", "[01]");
        }
    }
}
