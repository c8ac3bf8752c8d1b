package android.graphics;

import java.awt.geom.Path2D;

public final class Path {
    final Path2D.Float shape = new Path2D.Float();

    public void rewind() {
        shape.reset();
    }

    public void moveTo(float x, float y) {
        shape.moveTo(x, y);
    }

    public void lineTo(float x, float y) {
        shape.lineTo(x, y);
    }

    public void quadTo(float controlX, float controlY, float x, float y) {
        shape.quadTo(controlX, controlY, x, y);
    }

    public void close() {
        if (shape.getCurrentPoint() != null)
            shape.closePath();
    }
}
