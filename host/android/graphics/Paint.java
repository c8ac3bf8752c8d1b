package android.graphics;

/** Always anti-aliased; strokes have round ends and joins. */
public final class Paint {
    public enum Style { FILL, STROKE }

    final Style style;
    int color = 0xFF000000;
    float strokeWidth = 1;

    public Paint(Style style) {
        this.style = style;
    }

    public void setColor(int argb) {
        color = argb;
    }

    public void setStrokeWidth(float width) {
        strokeWidth = width;
    }
}
