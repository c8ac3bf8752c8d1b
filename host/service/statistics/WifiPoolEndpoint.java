package service.statistics;

import java.util.List;
import org.w3c.dom.Element;
import service.BadRequest;
import service.Gzip;
import service.Multipart;
import service.PacketId;
import service.Parameters;
import service.Xml;

/** Takes samples of the cells and access points round a phone. */
public final class WifiPoolEndpoint extends UploadEndpoint {
    public static final String PATH = "default/wifipool/2.x/";

    public WifiPoolEndpoint() {
        super("wifipool");
    }

    @Override
    byte[] unpack(Parameters query, Multipart form) {
        List.of("app_version", "app_platform", "clid", "manufacturer", "model").forEach(query::text);
        query.matching("sendtime", TIME);
        query.oneOf("gzip", "1");
        query.oneOf("lang", form.text("lang"));
        BadRequest.unless(form.field("data").contentType().equals("application/gzip"), "data is not declared as gzip");
        return Gzip.unpack(PacketId.xor(form.bytes("data"), ScrambleKey.TEXT));
    }

    @Override
    void check(Element root, String uuid) {
        expectSender(root, uuid);
        for (Element chunk : atLeastOne(root, "chunk")) {
            expectAttribute(chunk, "type", "normal|connected|disconnected|error");
            expectAttribute(chunk, "time", TIME);
            expectAttribute(chunk, "connection", "none|wifi|gprs|");
            Xml.children(chunk, "gps").forEach(UploadEndpoint::expectPosition);
            for (Element accessPoint : Xml.children(exactlyOne(chunk, "bssids"), "bssid"))
                expectAttribute(accessPoint, "sigstr", INTEGER);
        }
    }
}
