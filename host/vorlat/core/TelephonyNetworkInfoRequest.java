package vorlat.core;

import phone.Radio;

/** Answers even without a cell: the engine would wait for ever. */
final class TelephonyNetworkInfoRequest extends Query {
    private final long handle;

    TelephonyNetworkInfoRequest(long handle) {
        this.handle = handle;
    }

    @Override
    void answer() {
        Radio.Cell cell = Radio.cell();
        if (cell == null)
            signal(handle, false, 0, 0, null, null);
        else
            signal(handle, true, cell.id(), cell.areaCode(), cell.operatorId(), cell.countryCode());
    }

    private native void signal(
            long handle, boolean valid, int cellId, int areaCode, String operatorId, String countryCode);
}
