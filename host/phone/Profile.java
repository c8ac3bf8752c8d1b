package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.CharacterCodingException;
import java.nio.file.Files;
import java.nio.file.Path;

/** Whose phone this is. The engine keeps the first language and region that it is given. */
public final class Profile {
    private static volatile String language = "en";
    private static volatile String region = "GB";
    private static volatile String[] authPair;

    private Profile() {}

    public static String language() {
        return language;
    }

    public static String region() {
        return region;
    }

    public static void setLocale(String newLanguage, String newRegion) {
        language = newLanguage;
        region = newRegion;
    }

    /** Null while nobody is signed in. */
    public static String[] authPair() {
        return authPair;
    }

    public static void setAuthPair(String... pair) {
        authPair = pair;
    }

    /**
     * Null until one is stored; it outlives the process. A file that is not text, as one that a crash or another
     * program damaged, holds none either: the map service then issues a new one, which replaces it.
     */
    public static String deviceId() {
        try {
            return Files.exists(deviceIdFile()) ? Files.readString(deviceIdFile()) : null;
        } catch (CharacterCodingException damaged) {
            return null;
        } catch (IOException unreadable) {
            throw new UncheckedIOException(unreadable);
        }
    }

    public static void setDeviceId(String id) {
        try {
            Files.writeString(deviceIdFile(), id);
        } catch (IOException unwritable) {
            throw new UncheckedIOException(unwritable);
        }
    }

    private static Path deviceIdFile() {
        return Phone.folder().resolve("device-id");
    }
}
