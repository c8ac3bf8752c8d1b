package scenarios.render;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import phone.GlSurface;

class SurfaceScenario {
    @Test
    void keepsItsSizeThroughANewContextAndARefusedResize() {
        GlSurface surface = new GlSurface(4, 4);
        try (surface) {
            surface.resize(30, 20);
            surface.replaceContext();
            assertThrows(IllegalStateException.class, () -> surface.resize(-1, 20));
            assertEquals(30, surface.readPixels().getWidth());
        }
        assertThrows(IllegalStateException.class, surface::readPixels);
    }
}
