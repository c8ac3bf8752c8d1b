package desktop;

import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.MouseWheelEvent;
import javax.swing.SwingUtilities;
import phone.Phone;
import vorlat.vorlatorvik.WorldPoint;

/**
 * Turns the mouse into touches. The left button is one finger. The right button is two, which mirror each other about
 * the middle of the view, so that it pinches and turns. The wheel zooms the map by a step.
 */
final class MouseFingers extends MouseAdapter {
    private final Demo demo;
    private int heldButton = MouseEvent.NOBUTTON;
    private boolean twoFingers;

    MouseFingers(Demo demo) {
        this.demo = demo;
    }

    @Override
    public void mousePressed(MouseEvent event) {
        if (heldButton != MouseEvent.NOBUTTON)
            return;
        heldButton = event.getButton();
        twoFingers = SwingUtilities.isRightMouseButton(event);
        float[] places = placesOf(event);
        Phone.post(() -> demo.view.fingersDown(places));
    }

    @Override
    public void mouseDragged(MouseEvent event) {
        float[] places = placesOf(event);
        if (heldButton != MouseEvent.NOBUTTON)
            Phone.post(() -> demo.view.fingersMoved(places));
    }

    @Override
    public void mouseReleased(MouseEvent event) {
        if (event.getButton() != heldButton)
            return;
        heldButton = MouseEvent.NOBUTTON;
        float[] places = placesOf(event);
        Phone.post(() -> demo.view.fingersLifted(places));
    }

    @Override
    public void mouseWheelMoved(MouseWheelEvent event) {
        Phone.post(() -> {
            if (!demo.isMapShowing())
                return;
            WorldPoint under = demo.map.toWorld(event.getX(), event.getY());
            if (event.getWheelRotation() < 0)
                demo.map.doZoomIn(under.x(), under.y());
            else if (event.getWheelRotation() > 0)
                demo.map.doZoomOut(under.x(), under.y());
        });
    }

    private float[] placesOf(MouseEvent event) {
        float x = event.getX();
        float y = event.getY();
        if (!twoFingers)
            return new float[] {x, y};
        return new float[] {x, y, event.getComponent().getWidth() - x, event.getComponent().getHeight() - y};
    }
}
