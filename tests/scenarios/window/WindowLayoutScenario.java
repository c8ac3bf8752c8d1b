package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.Window;
import java.awt.Component;
import java.awt.Container;
import java.awt.Dimension;
import java.awt.Rectangle;
import java.util.List;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JTextArea;
import javax.swing.JViewport;
import javax.swing.SwingUtilities;
import org.junit.jupiter.api.Test;
import phone.Phone;

/** The window's content as it is laid out on common screens, and when the user makes the window smaller. */
class WindowLayoutScenario extends WindowScenario {
    /** A window manager's title bar and borders, and a desktop's panel, take this much of the screen. */
    private static final Dimension DECORATIONS = new Dimension(16, 72);
    private static final int BUTTON_COUNT = 28;
    private static final int MESSAGE_LINES = 5;

    @Test
    void theWholeWindowFitsCommonScreensAndEveryButtonStaysInReachWhenItIsMadeSmaller() throws Exception {
        demo = new Demo(Phone.folder().toString(), 480, 640);
        JComponent content = Window.contentOf(demo);
        Dimension wanted = content.getPreferredSize();
        for (Dimension screen : List.of(new Dimension(1280, 800), new Dimension(1366, 768))) {
            assertTrue(wanted.width + DECORATIONS.width <= screen.width
                               && wanted.height + DECORATIONS.height <= screen.height,
                    wanted + " with its frame on a screen of " + screen);
        }

        layOut(content, wanted);
        List<JButton> buttons = buttonsIn(content);
        assertEquals(BUTTON_COUNT, buttons.size());
        for (JButton button : buttons)
            assertTrue(isInView(button), button.getText() + " in sight without scrolling");
        JTextArea messages = messagesIn(content);
        int lineHeight = messages.getFontMetrics(messages.getFont()).getHeight();
        assertTrue(((JViewport) messages.getParent()).getHeight() >= MESSAGE_LINES * lineHeight, "five messages");

        // Narrower and shorter: the column scrolls, and no button is cut off at the side.
        layOut(content, new Dimension(wanted.width / 2, wanted.height / 2));
        for (JButton button : buttons) {
            Rectangle inColumn =
                    SwingUtilities.convertRectangle(button.getParent(), button.getBounds(), viewportOf(button));
            assertTrue(inColumn.x >= 0 && inColumn.x + inColumn.width <= viewportOf(button).getWidth(),
                    button.getText() + " whole across the column");
        }
    }

    private static void layOut(JComponent content, Dimension size) throws Exception {
        SwingUtilities.invokeAndWait(() -> {
            content.setSize(size);
            layOutTree(content);
        });
    }

    private static void layOutTree(Container container) {
        container.doLayout();
        for (Component child : container.getComponents()) {
            if (child instanceof Container inner)
                layOutTree(inner);
        }
    }

    private static boolean isInView(JButton button) {
        JViewport viewport = viewportOf(button);
        Rectangle shown = SwingUtilities.convertRectangle(button.getParent(), button.getBounds(), viewport);
        return new Rectangle(viewport.getSize()).contains(shown);
    }

    private static JViewport viewportOf(Component component) {
        return (JViewport) SwingUtilities.getAncestorOfClass(JViewport.class, component);
    }
}
