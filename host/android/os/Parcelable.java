package android.os;

/** Marks what a {@link Bundle} may hold beside plain values. */
public interface Parcelable {}
