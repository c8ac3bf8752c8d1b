package vorlat.core;

import java.util.List;
import phone.Radio;
import phone.Radio.AccessPoint;

final class WifiScanRequest extends Subscription<List<AccessPoint>> {
    private final long handle;

    WifiScanRequest(long handle) {
        super(Radio.SCAN_RESULTS);
        this.handle = handle;
    }

    @Override
    @CalledByEngine
    void start() {
        super.start();
        Radio.scan();
    }

    @Override
    public void accept(List<AccessPoint> heard) {
        cancel();
        signal(handle, heard.stream().map(AccessPoint::bssid).toArray(String[] ::new),
                heard.stream().map(AccessPoint::name).toArray(String[] ::new),
                heard.stream().mapToInt(AccessPoint::level).toArray());
    }

    private native void signal(long handle, String[] bssids, String[] names, int[] levels);
}
