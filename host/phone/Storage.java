package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import java.util.Optional;
import vorlat.core.CoreApplication;

/** The phone's folders, all inside its state folder, and the application package. Any thread may ask. */
public final class Storage {
    /** The folders behind the engine's "/data", "/tmp", "/removable" and "/shared". */
    public enum Root {
        DATA(2, "data"),
        CACHE(3, "cache"),

        /** Two levels down, because the engine looks for its siblings' folders from here. */
        REMOVABLE(4, "card/vorlatmaps/data"),
        SHARED(6, "shared");

        private final int mountPoint;
        private final String defaultFolder;

        Root(int mountPoint, String defaultFolder) {
            this.mountPoint = mountPoint;
            this.defaultFolder = defaultFolder;
        }
    }

    private static final int PACKAGE_MOUNT_POINT = 1;
    private static final String RESOURCES = "vorlatmaps.pak";

    private static final Map<Root, String> MOVED_ROOTS = new HashMap<>();
    private static final Map<String, int[]> ASSETS = new HashMap<>();
    private static Path applicationPackage;

    private Storage() {}

    /** Null when the phone has no such storage. */
    public static synchronized Path folderOf(Root root) {
        String folder = MOVED_ROOTS.getOrDefault(root, root.defaultFolder);
        return folder == null ? null : Phone.folder().resolve(folder);
    }

    /** Names another folder, from the state folder, or none. The engine asks when it next mounts the root. */
    public static synchronized void setFolder(Root root, String folder) {
        MOVED_ROOTS.put(root, folder);
    }

    /** Tells the engine that the shared storage is about to go. Main thread. */
    public static void ejectShared() {
        CoreApplication.unmountSharedFileSystem();
    }

    /** Tells the engine that the shared storage is there. Main thread. */
    public static void insertShared() {
        CoreApplication.mountSharedFileSystem();
    }

    /** Replaces the package, which otherwise is the built resource file itself, by one with no assets yet. */
    public static synchronized void setPackage(String file) {
        applicationPackage = Path.of(file);
        ASSETS.clear();
    }

    public static synchronized void addAsset(String name, int offset, int length) {
        ASSETS.put(name, new int[] {offset, length});
    }

    /** The path that the engine is to mount under a number, or null. */
    public static synchronized String pathOfMountPoint(int mountPoint) {
        Optional<Path> path = mountPoint == PACKAGE_MOUNT_POINT ? Optional.of(applicationPackage())
                                                                : Arrays.stream(Root.values())
                                                                          .filter(root -> root.mountPoint == mountPoint)
                                                                          .findFirst()
                                                                          .map(Storage::folderOf);
        return path.map(Path::toString).orElse(null);
    }

    /** The offset and length of an asset in the package; -1 each for an unknown one. */
    public static synchronized int[] extentOfAsset(String name) {
        applicationPackage();
        return ASSETS.getOrDefault(name, new int[] {-1, -1}).clone();
    }

    private static Path applicationPackage() {
        if (applicationPackage == null) {
            String buildFolder = System.getProperty("vorlat.build");
            if (buildFolder == null)
                throw new IllegalStateException("-Dvorlat.build must name the build folder, which holds " + RESOURCES);
            Path built = Path.of(buildFolder, RESOURCES);
            try {
                addAsset(RESOURCES, 0, (int) Files.size(built));
            } catch (IOException missing) {
                throw new UncheckedIOException(missing);
            }
            applicationPackage = built;
        }
        return applicationPackage;
    }
}
