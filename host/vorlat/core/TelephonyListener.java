package vorlat.core;

import phone.Radio;

final class TelephonyListener extends Subscription<Radio.Cell> {
    static final TelephonyListener INSTANCE = new TelephonyListener();

    private TelephonyListener() {
        super(Radio.CELL_CHANGES);
    }

    @Override
    public void accept(Radio.Cell cell) {
        if (cell == null)
            signal(false, 0, 0, null, null);
        else
            signal(true, cell.id(), cell.areaCode(), cell.operatorId(), cell.countryCode());
    }

    private native void signal(boolean valid, int cellId, int areaCode, String operatorId, String countryCode);
}
