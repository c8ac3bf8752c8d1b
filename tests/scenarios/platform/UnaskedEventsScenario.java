package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import java.lang.reflect.Method;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Radio;
import phone.Sensors;
import scenarios.MapScenario;
import vorlat.core.CoreApplication;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.WorldPoint;

/** What the system may report although the map never asked for it. */
class UnaskedEventsScenario extends MapScenario {
    @Test
    void signalsThatNobodyListensToAndARemountLeaveTheMapAsItWas() throws Exception {
        openMap();
        int middle = pixelAt(WIDTH / 2, HEIGHT / 2);
        callAsTheEngineWould("startListeningCurrentTelephonyNetwork");
        callAsTheEngineWould("startListeningTelephonySignalStrength");
        call(callAsTheEngineWould("createProximityListener", 0L), "start");

        Radio.setCell(new Radio.Cell(1, 2, "an operator id that is too long", null));
        Radio.setSignalStrength(-70);
        Sensors.PROXIMITY.publish(true);
        CoreApplication.remountSharedFileSystem();
        Phone.settle();
        assertEquals(middle, pixelAt(WIDTH / 2, HEIGHT / 2));
    }

    @Test
    void aCancelledTouchLetsTheMapRestAndTheNextOneWorks() {
        openMap();
        view.fingersDown(100, 100);
        view.fingersMoved(160, 100);
        view.fingersCancelled(160, 100);
        Phone.settle();

        WorldPoint rested = MapModel.position();
        fingers.drag(100, 100, 200, 200);
        assertNotEquals(rested, MapModel.position());
    }

    private static Object callAsTheEngineWould(String name, Object... arguments) throws ReflectiveOperationException {
        Method method = Arrays.stream(CoreApplication.class.getDeclaredMethods())
                                .filter(candidate -> candidate.getName().equals(name))
                                .findFirst()
                                .orElseThrow();
        method.setAccessible(true);
        return method.invoke(null, arguments);
    }

    private static void call(Object subscription, String name) throws ReflectiveOperationException {
        Method method = subscription.getClass().getSuperclass().getDeclaredMethod(name);
        method.setAccessible(true);
        method.invoke(subscription);
    }
}
