package vorlat.vorlatmaps.map.cachedownload;

import vorlat.core.CalledByEngine;
import vorlat.vorlatorvik.OrvikSettings;

/** The directories are the engine's own paths, and end in "/". */
@CalledByEngine
public record Config(boolean isValid, String uuid, String lang, String mapListHost, int size, float scaleFactor,
        String cacheBaseDir, String downloadBaseDir, String userCacheBaseDir) {
    private static final int TILE_PIXELS = 128;

    /**
     * Installs into the map's own cache, for its present language and density.
     *
     * @param root must hold nothing but downloads, because the engine rearranges every directory in it
     */
    public static Config of(String mapListHost, String root) {
        OrvikSettings settings = OrvikSettings.load();
        int factor = settings.hd ? 2 : 1;
        String scale = settings.language + "/" + 100 * factor + "/";
        return new Config(!settings.uuid.isEmpty(), settings.uuid, settings.language, mapListHost, TILE_PIXELS * factor,
                factor, "/data/cache/" + scale, root + scale, "/removable/import/");
    }
}
