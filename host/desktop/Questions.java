package desktop;

import java.awt.Dialog;
import java.awt.event.ActionEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.Consumer;
import java.util.function.Supplier;
import javax.swing.AbstractAction;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JOptionPane;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;
import phone.Phone;

/**
 * Asks the user in a dialog over the window. The dialog holds nothing else back: the window still closes as the desktop
 * or Ctrl+Q asks, and the dialog goes with it. In the dialog, Ctrl+Q closes the window too, and Ctrl+W or Escape the
 * dialog alone, as Cancel does. One question is open at a time; another one meanwhile brings it to the front and is
 * dropped, and the user hears that a question is open. Made and shown on Swing's thread; answers, refusals and that
 * word go to the main thread.
 */
final class Questions implements Demo.Asker {
    private static final int WORDS_COLUMNS = 40;
    private static final int WORDS_ROWS = 4;

    private final JComponent owner;
    private final String title;
    private final Runnable closeWindow;
    private final Runnable stillOpen;
    private JDialog open;
    /** Whether {@link #open} holds a dialog, for the main thread. */
    private final AtomicBoolean asking = new AtomicBoolean();

    Questions(JComponent owner, String title, Runnable closeWindow, Runnable stillOpen) {
        this.owner = owner;
        this.title = title;
        this.closeWindow = closeWindow;
        this.stillOpen = stillOpen;
    }

    @Override
    public void choose(
            String question, List<String> choices, String suggestion, Consumer<String> answer, Runnable declined) {
        SwingUtilities.invokeLater(() -> {
            JOptionPane pane = new JOptionPane(question, JOptionPane.QUESTION_MESSAGE, JOptionPane.OK_CANCEL_OPTION);
            pane.setWantsInput(true);
            pane.setSelectionValues(choices.toArray());
            pane.setInitialSelectionValue(suggestion);
            ask(pane, () -> String.valueOf(pane.getInputValue()), answer, declined);
        });
    }

    /** The words wrap in a field of a few lines, so that the whole of them shows. */
    @Override
    public void write(String question, String suggestion, Consumer<String> answer, Runnable declined) {
        SwingUtilities.invokeLater(() -> {
            JTextArea words = new JTextArea(suggestion, WORDS_ROWS, WORDS_COLUMNS);
            words.setLineWrap(true);
            words.setWrapStyleWord(true);
            JOptionPane pane = new JOptionPane(new Object[] {question, new JScrollPane(words)},
                    JOptionPane.QUESTION_MESSAGE, JOptionPane.OK_CANCEL_OPTION);
            ask(pane, words::getText, answer, declined);
        });
    }

    /** On the main thread. */
    @Override
    public boolean remindOfOpenQuestion() {
        if (!asking.get())
            return false;
        SwingUtilities.invokeLater(() -> {
            if (open != null)
                open.toFront();
        });
        stillOpen.run();
        return true;
    }

    private void ask(JOptionPane pane, Supplier<String> given, Consumer<String> answer, Runnable declined) {
        if (open != null) {
            open.toFront();
            Phone.post(stillOpen);
            return;
        }
        JDialog dialog = new JDialog(SwingUtilities.getWindowAncestor(owner), title, Dialog.ModalityType.MODELESS);
        dialog.setContentPane(pane);
        dialog.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        dialog.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                pane.setValue(JOptionPane.CLOSED_OPTION);
            }
        });
        bind(dialog, "ctrl W", () -> pane.setValue(JOptionPane.CLOSED_OPTION));
        bind(dialog, "ctrl Q", closeWindow);
        pane.addPropertyChangeListener(JOptionPane.VALUE_PROPERTY, change -> {
            if (change.getNewValue() == JOptionPane.UNINITIALIZED_VALUE || open != dialog)
                return;
            open = null;
            asking.set(false);
            dialog.dispose();
            if (Integer.valueOf(JOptionPane.OK_OPTION).equals(change.getNewValue())) {
                String text = given.get();
                Phone.post(() -> answer.accept(text));
            } else
                Phone.post(declined);
        });
        open = dialog;
        asking.set(true);
        dialog.pack();
        dialog.setLocationRelativeTo(owner);
        dialog.setVisible(true);
        pane.selectInitialValue();
    }

    private static void bind(JDialog dialog, String stroke, Runnable action) {
        JComponent root = dialog.getRootPane();
        root.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(stroke), stroke);
        root.getActionMap().put(stroke, new AbstractAction() {
            @Override
            public void actionPerformed(ActionEvent event) {
                action.run();
            }
        });
    }
}
