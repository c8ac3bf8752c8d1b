package android.os;

import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/** As on Android, a getter gives null, zero or false for a key that is missing or holds another type. */
public final class Bundle {
    private final Map<String, Object> values = new LinkedHashMap<>();

    public Set<String> keySet() {
        return values.keySet();
    }

    public Object get(String key) {
        return values.get(key);
    }

    public String getString(String key) {
        return get(key) instanceof String value ? value : null;
    }

    public boolean getBoolean(String key) {
        return Boolean.TRUE.equals(get(key));
    }

    public int getInt(String key) {
        return get(key) instanceof Integer value ? value : 0;
    }

    public float getFloat(String key) {
        return get(key) instanceof Float value ? value : 0;
    }

    public void putString(String key, String value) {
        values.put(key, value);
    }

    public void putBoolean(String key, boolean value) {
        values.put(key, value);
    }

    public void putInt(String key, int value) {
        values.put(key, value);
    }

    public void putFloat(String key, float value) {
        values.put(key, value);
    }

    public void putParcelable(String key, Parcelable value) {
        values.put(key, value);
    }
}
