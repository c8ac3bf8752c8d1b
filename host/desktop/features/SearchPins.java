package desktop.features;

import android.graphics.Bitmap;
import desktop.Demo;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Point2D;
import java.util.List;
import java.util.Optional;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.Overlay;

/** Marks search results on the map, and names the one that is tapped. */
final class SearchPins implements Overlay, AutoCloseable {
    private static final int RADIUS = 12;
    private static final float RIM = 3;
    private static final Color PURPLE = new Color(0x8E2FB8);

    private final Demo demo;
    private final List<Card> cards;
    private final long picture;

    SearchPins(Demo demo, List<Card> cards) {
        this.demo = demo;
        this.cards = cards;
        picture = demo.map.cache(drawPin());
        demo.map.addOverlay(this);
    }

    @Override
    public void paint(MapController map) {
        for (Card card : cards) {
            Point2D.Float at = map.toScreen(card.position());
            map.draw(picture, at.x - RADIUS, at.y - RADIUS, at.x + RADIUS, at.y + RADIUS);
        }
    }

    @Override
    public boolean onDown(float x, float y) {
        return cardAt(x, y).isPresent();
    }

    @Override
    public boolean onSingleTapUp(float x, float y) {
        cardAt(x, y).ifPresent(card -> demo.say(card.title()));
        return true;
    }

    @Override
    public void close() {
        demo.map.removeOverlay(this);
        demo.map.shutdown(picture);
    }

    private Optional<Card> cardAt(float x, float y) {
        return cards.stream().filter(card -> demo.map.toScreen(card.position()).distance(x, y) <= RADIUS).findFirst();
    }

    private static Bitmap drawPin() {
        Bitmap bitmap = Bitmap.createBitmap(2 * RADIUS, 2 * RADIUS, Bitmap.Config.ARGB_8888);
        Graphics2D graphics = bitmap.image().createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        Ellipse2D disc = new Ellipse2D.Float(RIM, RIM, 2 * (RADIUS - RIM), 2 * (RADIUS - RIM));
        graphics.setColor(PURPLE);
        graphics.fill(disc);
        graphics.setColor(Color.WHITE);
        graphics.setStroke(new BasicStroke(RIM));
        graphics.draw(disc);
        graphics.dispose();
        return bitmap;
    }
}
