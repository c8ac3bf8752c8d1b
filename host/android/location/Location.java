package android.location;

import android.os.Parcelable;

public final class Location implements Parcelable {
    private final String provider;
    private double latitude;
    private double longitude;

    public Location(String provider) {
        this.provider = provider;
    }

    public String getProvider() {
        return provider;
    }

    public double getLatitude() {
        return latitude;
    }

    public void setLatitude(double degrees) {
        latitude = degrees;
    }

    public double getLongitude() {
        return longitude;
    }

    public void setLongitude(double degrees) {
        longitude = degrees;
    }
}
