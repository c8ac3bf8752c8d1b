package desktop;

import android.os.Looper;
import desktop.features.Features;
import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.GridLayout;
import java.awt.Insets;
import java.awt.Rectangle;
import java.awt.event.ActionEvent;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.List;
import javax.swing.AbstractAction;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;
import phone.Phone;
import service.Fault;
import service.offline.ArchiveEndpoint;
import vorlat.core.FolderInUseException;
import vorlat.vorlatorvik.WorldPoint;

/**
 * Shows the engine's frames beside a column of buttons, and below them a line with what stands, such as the network
 * and a download, and the last few messages. Argument: the state folder.
 */
public final class Window {
    /** With the buttons, the messages and a window manager's frame, this fits a screen of 1366 × 768 or 1280 × 800. */
    private static final Dimension VIEW_SIZE = new Dimension(880, 560);
    private static final String TITLE = "Vorlat Maps";
    private static final String REFUSAL_TITLE = TITLE + " cannot start";
    /** The window did not open; a script that starts it can tell. */
    private static final int REFUSED_STATUS = 1;
    private static final int GAP = 4;
    private static final int BUTTON_COLUMNS = 2;
    private static final int SCROLL_STEP_PIXELS = 10;
    private static final int HISTORY_LINES = 5;
    /** Earlier messages stay within reach of the messages' scroll bar. */
    private static final int KEPT_LINES = 100;
    /** Slow enough that the town's download lasts a few seconds, and can be paused. */
    private static final int ARCHIVE_BYTES_A_SECOND = 200 * 1024;
    /** How far an arrow key moves the map, as a share of the view's side. */
    private static final float PAN_SHARE = 0.25F;
    private static final String HINT = "Drag to pan, turn the wheel or press + and - to zoom, and move with the arrow"
                                       + " keys; drag with the right button to pinch and turn.";

    /** The newest message last, and in view. Swing's thread only. */
    private static final class History extends JTextArea {
        private final Deque<String> lines = new ArrayDeque<>();

        History() {
            super(HISTORY_LINES, 0);
            setEditable(false);
            setFocusable(false);
            setOpaque(false);
            setLineWrap(true);
            setWrapStyleWord(true);
            add(HINT);
        }

        void add(String line) {
            lines.addLast(line);
            while (lines.size() > KEPT_LINES)
                lines.removeFirst();
            setText(String.join("\n", lines));
            setCaretPosition(getDocument().getLength());
        }
    }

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
            demo.service.script(ArchiveEndpoint.PATH, Fault.slowLine(ARCHIVE_BYTES_A_SECOND));
            JComponent content = contentOf(demo);
            SwingUtilities.invokeLater(() -> open(content));
            Looper.loop();
        } catch (FolderInUseException inUse) {
            refuse(arguments[0]);
        }
        System.exit(0);
    }

    /**
     * Another window runs on the state folder, the one that this one was started on: this one says so, and goes once
     * the user has read it.
     */
    private static void refuse(String stateFolder) {
        String message = "Another window of " + TITLE + " is open on " + stateFolder + ". Close it first.";
        System.err.println(message);
        if (!GraphicsEnvironment.isHeadless())
            JOptionPane.showMessageDialog(null, message, REFUSAL_TITLE, JOptionPane.ERROR_MESSAGE);
        System.exit(REFUSED_STATUS);
    }

    /**
     * The map, the buttons beside it and the messages under both, wired to the application. Whatever room the window
     * has, every button stays within reach: the column scrolls when the window is too short for it.
     */
    public static JComponent contentOf(Demo demo) {
        History status = new History();
        // Before the features, which tell what they take up from the last run as they start; also on the standard
        // output, where a terminal that started the window keeps them.
        demo.setReporter(text -> {
            System.out.println(text);
            SwingUtilities.invokeLater(() -> status.add(text));
        });
        JLabel states = new JLabel(" ");
        states.setFont(states.getFont().deriveFont(Font.BOLD));
        states.setBorder(BorderFactory.createEmptyBorder(GAP, GAP, 0, GAP));
        // A blank keeps the line's height while nothing stands on it.
        demo.setStateShower(line -> SwingUtilities.invokeLater(() -> states.setText(line.isEmpty() ? " " : line)));
        List<Feature.Button> buttons =
                Features.of(demo).stream().flatMap(feature -> feature.buttons().stream()).toList();
        Screen screen = new Screen();
        demo.view.setFrameListener(() -> screen.showFrame(demo.view.picture()));
        JScrollPane messages = new JScrollPane(
                status, JScrollPane.VERTICAL_SCROLLBAR_AS_NEEDED, JScrollPane.HORIZONTAL_SCROLLBAR_NEVER);
        messages.setBorder(BorderFactory.createEmptyBorder(GAP, GAP, GAP, GAP));
        messages.setOpaque(false);
        messages.getViewport().setOpaque(false);
        JPanel content = new JPanel(new BorderLayout());
        Runnable closeWindow = () -> Looper.getMainLooper().quit();
        Runnable stillOpen = () -> demo.say("a question is open: answer it or press Cancel first");
        demo.setAsker(new Questions(content, TITLE, closeWindow, stillOpen));
        content.add(connect(screen, demo), BorderLayout.CENTER);
        content.add(columnOf(buttons, demo), BorderLayout.EAST);
        JPanel below = new JPanel(new BorderLayout());
        below.add(states, BorderLayout.NORTH);
        below.add(messages, BorderLayout.CENTER);
        content.add(below, BorderLayout.SOUTH);
        return content;
    }

    private static Screen connect(Screen screen, Demo demo) {
        MouseFingers mouse = new MouseFingers(demo);
        screen.addMouseListener(mouse);
        screen.addMouseMotionListener(mouse);
        screen.addMouseWheelListener(mouse);
        screen.setPreferredSize(VIEW_SIZE);
        bindKeys(screen, demo);
        screen.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent event) {
                Dimension size = screen.getSize();
                Phone.post(() -> demo.view.resize(Math.max(1, size.width), Math.max(1, size.height)));
            }
        });
        return screen;
    }

    /** The keys that a phone's map has as buttons and gestures. Like those buttons, they act on the map only. */
    private static void bindKeys(JComponent screen, Demo demo) {
        bind(screen, demo, List.of("typed +", "typed ="), "The + key", () -> demo.map.doZoomIn());
        bind(screen, demo, List.of("typed -"), "The - key", () -> demo.map.doZoomOut());
        bind(screen, demo, List.of("LEFT", "KP_LEFT"), "The left arrow", () -> pan(demo, -PAN_SHARE, 0));
        bind(screen, demo, List.of("RIGHT", "KP_RIGHT"), "The right arrow", () -> pan(demo, PAN_SHARE, 0));
        bind(screen, demo, List.of("UP", "KP_UP"), "The up arrow", () -> pan(demo, 0, -PAN_SHARE));
        bind(screen, demo, List.of("DOWN", "KP_DOWN"), "The down arrow", () -> pan(demo, 0, PAN_SHARE));
    }

    private static void bind(JComponent screen, Demo demo, List<String> keys, String name, Runnable action) {
        Feature.Button key = new Feature.Button(name, name, action);
        for (String stroke : keys)
            screen.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(stroke), name);
        screen.getActionMap().put(name, new AbstractAction() {
            @Override
            public void actionPerformed(ActionEvent event) {
                Phone.post(() -> key.press(demo));
            }
        });
    }

    /** Brings the place that far from the middle of the view, in shares of its width and height, into the middle. */
    private static void pan(Demo demo, float acrossShare, float downShare) {
        int x = Math.round(demo.view.width() * (0.5F + acrossShare));
        int y = Math.round(demo.view.height() * (0.5F + downShare));
        WorldPoint target = demo.map.toWorld(x, y);
        demo.map.setPositionAnimationTo(target.x(), target.y());
    }

    private static JComponent columnOf(List<Feature.Button> buttons, Demo demo) {
        JPanel grid = new JPanel(new GridLayout(0, BUTTON_COLUMNS, GAP, GAP));
        for (Feature.Button button : buttons) {
            JButton control = new JButton(button.label());
            control.setToolTipText(button.tip());
            // The keys belong to the map, so a button keeps no focus.
            control.setFocusable(false);
            control.addActionListener(event -> Phone.post(() -> button.press(demo)));
            grid.add(control);
        }
        JPanel column = new JPanel();
        column.add(grid);
        // Room for the scroll bar, which would otherwise cover the second column when the window is made short.
        JScrollPane scroller = new JScrollPane(column) {
            @Override
            public Dimension getPreferredSize() {
                Insets frame = getInsets();
                return new Dimension(column.getPreferredSize().width + getVerticalScrollBar().getPreferredSize().width
                                             + frame.left + frame.right,
                        super.getPreferredSize().height);
            }
        };
        scroller.setHorizontalScrollBarPolicy(JScrollPane.HORIZONTAL_SCROLLBAR_NEVER);
        scroller.getVerticalScrollBar().setUnitIncrement(SCROLL_STEP_PIXELS);
        return scroller;
    }

    /** On a screen smaller than the window would like, the map gives up the room. On Swing's thread. */
    public static JFrame open(JComponent content) {
        JFrame frame = new JFrame(TITLE);
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        frame.add(content);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                Looper.getMainLooper().quit();
            }
        });
        for (String stroke : List.of("ctrl Q", "ctrl W"))
            content.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(stroke), "close");
        content.getActionMap().put("close", new AbstractAction() {
            @Override
            public void actionPerformed(ActionEvent event) {
                Looper.getMainLooper().quit();
            }
        });
        frame.pack();
        Rectangle room = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        frame.setSize(Math.min(frame.getWidth(), room.width), Math.min(frame.getHeight(), room.height));
        frame.setLocation(room.x, room.y);
        if (!GraphicsEnvironment.isHeadless() && System.getProperty("os.name").equals("Linux"))
            WindowWatch.onDestroyed(frame, () -> Looper.getMainLooper().quit());
        frame.setVisible(true);
        return frame;
    }
}
