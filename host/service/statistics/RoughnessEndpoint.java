package service.statistics;

import org.w3c.dom.Element;
import service.Multipart;
import service.PacketId;
import service.Parameters;

/** Takes the accelerometer's readings along a road. */
public final class RoughnessEndpoint extends UploadEndpoint {
    public static final String PATH = "bumps/roughness_collect";
    private static final String EXACT_TIME = TIME + "\\.\\d{3}";
    private static final String FOUR_DECIMALS = "-?\\d+\\.\\d{4}";

    public RoughnessEndpoint() {
        super("roughness-collect");
    }

    @Override
    byte[] unpack(Parameters query, Multipart form) {
        query.matching("sendtime", EXACT_TIME);
        query.oneOf("gzip", "1");
        PacketId.check(query.text("packetid"), form.bytes("data"), query.uuid());
        return form.gunzipped("data");
    }

    @Override
    void check(Element root, String uuid) {
        for (Element reading : atLeastOne(root, "p")) {
            expectAttribute(reading, "ll", SIX_DECIMALS + " " + SIX_DECIMALS);
            expectAttribute(reading, "s", SIX_DECIMALS);
            expectAttribute(reading, "a", String.join(" ", FOUR_DECIMALS, FOUR_DECIMALS, FOUR_DECIMALS));
            expectAttribute(reading, "t", EXACT_TIME);
        }
    }
}
