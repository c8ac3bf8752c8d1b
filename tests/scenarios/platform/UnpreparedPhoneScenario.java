package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.core.CoreApplication;

/** An application that starts the engine before it has prepared the phone, so that its thread has no looper. */
class UnpreparedPhoneScenario {
    private static final int SYSTEM_LEVEL = 33;

    @Test
    void theEngineRefusesToStartAndStaysDown() {
        assertThrows(IllegalStateException.class, Phone::start);
        for (int attempt = 0; attempt < 2; attempt++) {
            RuntimeException failure = assertThrows(RuntimeException.class,
                    () -> CoreApplication.init(SYSTEM_LEVEL, "vorlatmaps", null, null, null, null));
            assertEquals("Error: tarvenko initialization failed", failure.getMessage());
        }
        assertEquals(0, CoreApplication.shutdown());
    }
}
