package service;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** A multipart/form-data body. A malformed body, or a missing field, refuses the request. */
public final class Multipart {
    /** @param contentType the field's last type line, or "" */
    public record Field(String name, boolean isFile, String contentType, byte[] value) {}

    private static final Pattern CONTENT_TYPE = Pattern.compile("multipart/form-data; boundary=\"?([^\"]+)\"?");
    private static final Pattern FIELD =
            Pattern.compile("Content-Disposition: form-data; name=\"([^\"]*)\""
                                    + "(; filename=\"[^\"]*\")?\r\n(?:Content-Type: ([^\r]*)\r\n)*\r\n(.*)\r\n",
                    Pattern.DOTALL);

    private final List<Field> fields = new ArrayList<>();

    Multipart(String contentType, byte[] body) {
        Matcher type = CONTENT_TYPE.matcher(String.valueOf(contentType));
        BadRequest.unless(type.matches(), "not multipart: " + contentType);
        String delimiter = "--" + type.group(1);

        // Latin-1 maps bytes to characters one to one, so binary values survive.
        String content = new String(body, StandardCharsets.ISO_8859_1);
        int end = content.lastIndexOf(delimiter + "--");
        BadRequest.unless(end >= 0 && content.startsWith(delimiter), "the multipart body is not delimited");
        String[] parts = content.substring(0, end).split(Pattern.quote(delimiter + "\r\n"));
        for (int i = 1; i < parts.length; i++)
            fields.add(parse(parts[i]));
    }

    public List<Field> fields() {
        return List.copyOf(fields);
    }

    public boolean has(String name) {
        return fields.stream().anyMatch(field -> field.name.equals(name));
    }

    public Field field(String name) {
        return fields.stream()
                .filter(field -> field.name.equals(name))
                .findFirst()
                .orElseThrow(() -> new BadRequest("the field " + name + " is missing"));
    }

    public byte[] bytes(String name) {
        return field(name).value;
    }

    public String text(String name) {
        return new String(bytes(name), StandardCharsets.UTF_8);
    }

    /** The unpacked value of a field that has to be declared as gzip. */
    public byte[] gunzipped(String name) {
        BadRequest.unless(field(name).contentType.equals("application/gzip"), name + " is not declared as gzip");
        return Gzip.unpack(bytes(name));
    }

    private static Field parse(String part) {
        Matcher field = FIELD.matcher(part);
        BadRequest.unless(field.matches(), "malformed multipart field");
        return new Field(field.group(1), field.group(2) != null, field.group(3) == null ? "" : field.group(3),
                field.group(4).getBytes(StandardCharsets.ISO_8859_1));
    }
}
