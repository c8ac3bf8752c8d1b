package desktop;

import android.os.Looper;
import desktop.features.Features;
import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.GridLayout;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.util.List;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.SwingUtilities;
import phone.Phone;

/** Shows the engine's frames beside a column of buttons. Argument: the state folder. */
public final class Window {
    private static final Dimension VIEW_SIZE = new Dimension(900, 660);
    private static final int GAP = 4;
    private static final int SCROLL_STEP_PIXELS = 10;
    private static final String HINT =
            "Drag to pan, turn the wheel to zoom; drag with the right button to pinch and turn.";

    /** Gets its frames from the engine's main thread. */
    private static final class Screen extends JComponent {
        private volatile BufferedImage frame;

        void showFrame(BufferedImage picture) {
            frame = picture;
            repaint();
        }

        @Override
        protected void paintComponent(Graphics graphics) {
            graphics.drawImage(frame, 0, 0, null);
        }
    }

    private Window() {}

    public static void main(String[] arguments) {
        try (Demo demo = new Demo(arguments[0], VIEW_SIZE.width, VIEW_SIZE.height)) {
            List<Feature.Button> buttons =
                    Features.of(demo).stream().flatMap(feature -> feature.buttons().stream()).toList();
            JLabel status = new JLabel(HINT);
            Screen screen = new Screen();
            demo.setReporter(text -> SwingUtilities.invokeLater(() -> status.setText(text)));
            demo.view.setFrameListener(() -> screen.showFrame(demo.view.picture()));
            SwingUtilities.invokeLater(() -> open(connect(screen, demo), columnOf(buttons), status));
            Looper.loop();
        }
        System.exit(0);
    }

    private static Screen connect(Screen screen, Demo demo) {
        MouseFingers mouse = new MouseFingers(demo);
        screen.addMouseListener(mouse);
        screen.addMouseMotionListener(mouse);
        screen.addMouseWheelListener(mouse);
        screen.setPreferredSize(VIEW_SIZE);
        screen.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent event) {
                Dimension size = screen.getSize();
                Phone.post(() -> demo.view.resize(Math.max(1, size.width), Math.max(1, size.height)));
            }
        });
        return screen;
    }

    private static JComponent columnOf(List<Feature.Button> buttons) {
        JPanel grid = new JPanel(new GridLayout(0, 1, GAP, GAP));
        for (Feature.Button button : buttons) {
            JButton control = new JButton(button.label());
            control.addActionListener(event -> Phone.post(button.action()));
            grid.add(control);
        }
        JPanel column = new JPanel();
        column.add(grid);
        JScrollPane scroller = new JScrollPane(column);
        scroller.setHorizontalScrollBarPolicy(JScrollPane.HORIZONTAL_SCROLLBAR_NEVER);
        scroller.getVerticalScrollBar().setUnitIncrement(SCROLL_STEP_PIXELS);
        return scroller;
    }

    private static void open(Screen screen, JComponent buttons, JLabel status) {
        status.setBorder(BorderFactory.createEmptyBorder(GAP, GAP, GAP, GAP));
        JFrame frame = new JFrame("Vorlat Maps");
        frame.add(screen, BorderLayout.CENTER);
        frame.add(buttons, BorderLayout.EAST);
        frame.add(status, BorderLayout.SOUTH);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                Looper.getMainLooper().quit();
            }
        });
        frame.pack();
        frame.setVisible(true);
    }
}
