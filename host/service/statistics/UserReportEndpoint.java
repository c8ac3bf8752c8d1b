package service.statistics;

import java.util.List;
import org.w3c.dom.Element;
import service.BadRequest;
import service.Multipart;
import service.Parameters;

/** Takes the user's problem reports. The application names this server, not the start-up reply. */
public final class UserReportEndpoint extends UploadEndpoint {
    public static final String SERVER = "reports/";
    public static final String PATH = SERVER + "voice_fb_report";

    public UserReportEndpoint() {
        super("userreport");
    }

    @Override
    byte[] unpack(Parameters query, Multipart form) {
        query.oneOf("uuid", form.text("uuid"));
        for (String attachment : List.of("voice", "screen", "logdata")) {
            if (form.has(attachment))
                BadRequest.unless(form.field(attachment).isFile(), attachment + " is not a file");
        }
        return form.bytes("data");
    }

    @Override
    void check(Element root, String uuid) {
        expectSender(root, uuid);
        List.of("clid", "version", "build").forEach(name -> expectAttribute(root, name, INTEGER));
        expectText(root, "time", "\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d");
        expectText(root, "send_autojams", "[01]");
        List.of("free_memory", "heap", "voice_frequency").forEach(name -> expectText(root, name, INTEGER));
        List.of("mapinfo", "phone_model", "wlan_networks", "usercomment", "login")
                .forEach(name -> exactlyOne(root, name));
    }
}
