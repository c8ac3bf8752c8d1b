package desktop.features;

import android.graphics.Bitmap;
import desktop.Demo;
import java.awt.geom.Point2D;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;
import java.util.function.Function;
import javax.imageio.ImageIO;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.Overlay;
import vorlat.vorlatorvik.widgets.engine.data.Offset;
import vorlat.vorlatorvik.widgets.engine.data.Shape;
import vorlat.vorlatorvik.widgets.engine.data.WidgetIcon;
import vorlat.vorlatorvik.widgets.engine.data.WidgetStyle;

/**
 * Draws the icons of a layer's points, names the one that is tapped and hands it on. It keeps the layer until it is
 * closed.
 */
final class WidgetOverlay implements Overlay, AutoCloseable {
    private record Sprite(long key, int width, int height, Offset offset) {}

    private record Look(String style, int zoom) {}

    private record Drawn(Shape shape, Rectangle2D box) {}

    private final Demo demo;
    private final List<Shape> points;
    private final Function<Shape, String> nameOf;
    private final Consumer<Shape> onTap;
    private final Runnable closeLayer;
    private final Map<Look, Optional<Sprite>> sprites = new HashMap<>();
    private final List<Drawn> drawn = new ArrayList<>();

    /** {@code nameOf} says what a tapped point is, or gives a blank when there is nothing to say. */
    WidgetOverlay(
            Demo demo, List<Shape> shapes, Function<Shape, String> nameOf, Consumer<Shape> onTap, Runnable closeLayer) {
        this.demo = demo;
        this.points = shapes.stream().filter(Shape::isPoint).toList();
        this.nameOf = nameOf;
        this.onTap = onTap;
        this.closeLayer = closeLayer;
        demo.map.addOverlay(this);
    }

    int pointCount() {
        return points.size();
    }

    /** In the last frame. */
    int visibleCount() {
        return drawn.size();
    }

    @Override
    public void paint(MapController map) {
        drawn.clear();
        int zoom = Math.round(map.getZoomCurrent());
        for (Shape point : points) {
            sprites.computeIfAbsent(new Look(point.style().id(), zoom), look -> load(point.style(), zoom))
                    .ifPresent(sprite -> draw(point, sprite));
        }
    }

    @Override
    public boolean onDown(float x, float y) {
        return shapeAt(x, y).isPresent();
    }

    @Override
    public boolean onSingleTapUp(float x, float y) {
        Optional<Shape> tapped = shapeAt(x, y);
        tapped.map(nameOf).filter(name -> !name.isBlank()).ifPresent(demo::say);
        tapped.ifPresent(onTap);
        return true;
    }

    @Override
    public void close() {
        demo.map.removeOverlay(this);
        sprites.values().forEach(sprite -> sprite.ifPresent(loaded -> demo.map.shutdown(loaded.key())));
        closeLayer.run();
    }

    private Optional<Shape> shapeAt(float x, float y) {
        return drawn.stream()
                .filter(icon -> icon.box().contains(x, y))
                .map(Drawn::shape)
                .reduce((below, above) -> above);
    }

    private void draw(Shape point, Sprite sprite) {
        Point2D.Float place = demo.map.toScreen(Demo.worldOf(RouteFeature.placeOf(point.positions().get(0))));
        int left = Math.round(place.x) + sprite.offset().x();
        int top = Math.round(place.y) + sprite.offset().y();
        Rectangle2D box = new Rectangle2D.Float(left, top, sprite.width(), sprite.height());
        if (box.intersects(0, 0, demo.view.width(), demo.view.height())) {
            demo.map.draw(sprite.key(), left, top, left + sprite.width(), top + sprite.height());
            drawn.add(new Drawn(point, box));
        }
    }

    private Optional<Sprite> load(WidgetStyle style, int zoom) {
        try (WidgetIcon icon = style.iconAt(zoom)) {
            BufferedImage picture = ImageIO.read(new ByteArrayInputStream(icon.data()));
            if (picture == null)
                return Optional.empty();
            Bitmap bitmap = Bitmap.createBitmap(picture.getWidth(), picture.getHeight(), Bitmap.Config.ARGB_8888);
            bitmap.image().createGraphics().drawImage(picture, 0, 0, null);
            return Optional.of(
                    new Sprite(demo.map.cache(bitmap), bitmap.getWidth(), bitmap.getHeight(), icon.offset()));
        } catch (IOException damaged) {
            return Optional.empty();
        }
    }
}
