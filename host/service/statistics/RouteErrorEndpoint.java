package service.statistics;

import java.util.Arrays;
import org.w3c.dom.Element;
import service.Multipart;
import service.PacketId;
import service.Parameters;

/** Takes reports of errors in routes. */
public final class RouteErrorEndpoint extends UploadEndpoint {
    public static final String PATH = "feedback/feedback";

    public RouteErrorEndpoint() {
        super("feedback");
    }

    @Override
    byte[] unpack(Parameters query, Multipart form) {
        query.lang();
        byte[] document = form.bytes("feedback");
        byte[] withClosingZero = Arrays.copyOf(document, document.length + 1);
        PacketId.check(query.text("packetid"), withClosingZero, query.uuid());
        return document;
    }

    @Override
    void check(Element root, String uuid) {
        expectSender(root, uuid);
        expectAttribute(root, "sendtime", TIME);
        expectPosition(exactlyOne(root, "node_location"));
        expectPosition(exactlyOne(root, "user_location"));
        expectText(root, "type", INTEGER);
        exactlyOne(root, "comment");
        String point = SIX_DECIMALS + " " + SIX_DECIMALS;
        expectText(root, "route", "(" + point + "( " + point + "){0,39})?");
    }
}
