package vorlat.streetview;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.font.FontRenderContext;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;
import phone.Display;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordWriter;

/**
 * Measures and draws the panorama viewer's letters, in white. Every picture is one line high, and the pen stands on the
 * baseline. The engine calls this by name, on the main thread.
 */
public final class FontManager {
    private static final FontRenderContext METRICS = new FontRenderContext(null, true, true);
    private static final Color OUTLINE = new Color(0xD0101418, true);
    private static final float OUTLINE_PX = 2.4f;
    private static final int MARGIN_PX = 2;

    private static int lettersDrawn;

    private FontManager() {}

    /** How often the engine has asked for a letter's picture. */
    public static int lettersDrawn() {
        return lettersDrawn;
    }

    /** A count, then for each code point: the x and y of the pen, the picture's width and height, and its top. */
    @CalledByEngine
    static ByteBuffer measureText(int size, boolean outlined, String text) {
        // The viewer outlines only the street names by its arrows.
        if (outlined)
            STVActivity.onStreetNameWritten(text);
        Font font = font(size);
        int[] codePoints = text.codePoints().toArray();
        RecordWriter record = new RecordWriter().writeInt(codePoints.length);
        float x = -MARGIN_PX;
        for (int codePoint : codePoints) {
            String letter = Character.toString(codePoint);
            record.writeFloat(Math.round(x))
                    .writeFloat(0)
                    .writeFloat(width(font, letter))
                    .writeFloat(height(font))
                    .writeFloat(top(font));
            x += advance(font, letter) + (outlined ? OUTLINE_PX / 2 : 0);
        }
        return record.toBuffer();
    }

    /** RGBA rows from the top, not premultiplied. */
    @CalledByEngine
    static byte[] createImageFromLetter(String letter, int size, boolean outlined, int[] sizeOut, float[] advanceOut) {
        lettersDrawn++;
        Font font = font(size);
        BufferedImage picture = new BufferedImage(width(font, letter), height(font), BufferedImage.TYPE_INT_ARGB);
        Graphics2D graphics = picture.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        Shape glyph = font.createGlyphVector(METRICS, letter).getOutline(MARGIN_PX, top(font));
        if (outlined) {
            graphics.setColor(OUTLINE);
            graphics.setStroke(new BasicStroke(OUTLINE_PX, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
            graphics.draw(glyph);
        }
        graphics.setColor(Color.WHITE);
        graphics.fill(glyph);
        graphics.dispose();

        sizeOut[0] = picture.getWidth();
        sizeOut[1] = picture.getHeight();
        advanceOut[0] = advance(font, letter);
        ByteBuffer pixels = ByteBuffer.allocate(4 * sizeOut[0] * sizeOut[1]);
        for (int argb : picture.getRGB(0, 0, sizeOut[0], sizeOut[1], null, 0, sizeOut[0]))
            pixels.putInt(Integer.rotateLeft(argb, 8));
        return pixels.array();
    }

    /** The engine's sizes are scaled so that the text suits the house plates of each screen density. */
    private static Font font(int size) {
        float scale = Display.dpi() < 165 ? 0.68f : Display.dpi() < 240 ? 0.78f : 1.15f;
        return new Font(Font.SANS_SERIF, Font.BOLD, 1).deriveFont(size * scale);
    }

    private static float advance(Font font, String letter) {
        return (float) font.getStringBounds(letter, METRICS).getWidth();
    }

    private static int width(Font font, String letter) {
        return Math.round(advance(font, letter)) + 2 * MARGIN_PX;
    }

    private static int top(Font font) {
        return Math.round(font.getSize2D()) + MARGIN_PX;
    }

    private static int height(Font font) {
        return top(font) + Math.round(font.getSize2D() / 4) + MARGIN_PX;
    }
}
