package desktop.tour;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import phone.Phone;
import service.town.Point;

/** What the tour reads off the view's last frame. Main thread only. */
final class Picture {
    private Picture() {}

    static int[] pixels(Demo demo) {
        BufferedImage picture = demo.view.picture();
        return picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
    }

    /** Once the map has come to rest. */
    static int colourAt(Demo demo, Point place) {
        Phone.settle();
        Point2D.Float screen = demo.map.toScreen(Demo.worldOf(place));
        return demo.view.picture().getRGB((int) screen.x, (int) screen.y);
    }

    static boolean isInView(Demo demo, Point2D.Float at) {
        return at.x >= 0 && at.y >= 0 && at.x < demo.view.width() && at.y < demo.view.height();
    }
}
