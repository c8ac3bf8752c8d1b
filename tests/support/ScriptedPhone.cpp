/*
 * Lets a test play the phone's surroundings by calling the Java classes of the radio, the
 * satellite receiver and the sensors. Changes go in through static methods or, for sensors, as
 * objects published on a channel. What the engine listens to is read back from the number of
 * listeners on a channel.
 */
#include "tests/support/ScriptedPhone.h"

#include "tests/support/Host.h"

#include <array>

namespace Testing::ScriptedPhone {
namespace {

constexpr const char* RADIO = "phone/Radio";
constexpr const char* GPS = "phone/Gps";
constexpr const char* SENSORS = "phone/Sensors";

// Channels are static fields of their owner, so the name must match the Java field exactly.
Jni::LocalRef<> channel(const char* owner, const char* name)
{
    return Jni::staticObjectField(Jni::findClass(owner), name, "Lphone/Channel;");
}

int listenerCount(const char* owner, const char* name)
{
    return Jni::call<jint>(channel(owner, name), "listenerCount", "()I");
}

// The channel takes any Object, so a plain float or bool must be boxed first, as reportAzimuth and
// reportProximity do with valueOf.
void publish(const char* sensor, const Jni::LocalRef<>& reading)
{
    Jni::call(channel(SENSORS, sensor), "publish", "(Ljava/lang/Object;)V", reading);
}

} // namespace

void connect(Network network)
{
    // The enum's value is the index, so the names must keep the order of Network: WIFI is 1 and
    // gives "WIFI". A value outside the enum throws.
    const char* name = std::array{"NONE", "WIFI", "MOBILE"}.at(static_cast<size_t>(network));
    callHost(RADIO, "connect", "(Lphone/Radio$Network;)V",
             Jni::staticObjectField(Jni::findClass("phone/Radio$Network"), name, "Lphone/Radio$Network;"));
}

void setCell(int id, int areaCode, const std::string& operatorId, const std::string& countryCode)
{
    callHost(RADIO, "setCell", "(Lphone/Radio$Cell;)V",
             Jni::newObject(Jni::findClass("phone/Radio$Cell"), "(IILjava/lang/String;Ljava/lang/String;)V", id,
                            areaCode, operatorId, countryCode));
}

void setSignalStrength(int strength)
{
    callHost(RADIO, "setSignalStrength", "(I)V", strength);
}

void setAccessPoints(const std::vector<AccessPoint>& heard)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto type = Jni::findClass("phone/Radio$AccessPoint");
    // Starts out filled with nulls, which the loop replaces. When nothing is heard, Java gets an
    // array of length 0, not null.
    const Jni::LocalRef array(env, env->NewObjectArray(static_cast<jsize>(heard.size()), type.get(), nullptr));
    jsize index = 0;
    for (const auto& [bssid, name, level] : heard) {
        const auto point = Jni::newObject(type, "(Ljava/lang/String;Ljava/lang/String;I)V", bssid, name, level);
        env->SetObjectArrayElement(array.get(), index++, point.get());
        // The store went straight through JNI, and an exception left pending would make the next
        // JNI calls invalid.
        Jni::clearException(env);
    }
    callHost(RADIO, "setAccessPoints", "([Lphone/Radio$AccessPoint;)V", array);
}

void stallScans(bool stalled)
{
    callHost(RADIO, "stallScans", "(Z)V", stalled);
}

int waitingScans()
{
    // A scan counts as waiting while its listener is still on the results channel.
    return listenerCount(RADIO, "SCAN_RESULTS");
}

void reportFix(double latitude, double longitude, double speed, double course, double accuracy)
{
    // All five are doubles, so the signature would not reveal two that were swapped; the order
    // here has to be that of the Java method.
    callHost(GPS, "report", "(DDDDD)V", latitude, longitude, speed, course, accuracy);
}

void reportGpsAvailable(bool available)
{
    callHost(GPS, "reportAvailable", "(Z)V", available);
}

bool isGpsOn()
{
    // Asks the receiver itself, unlike the compass and the accelerometer, which count as on while
    // their channel has a listener.
    return callHost<bool>(GPS, "isOn", "()Z");
}

void reportAzimuth(float degrees)
{
    publish("COMPASS", callHost<jobject>("java/lang/Float", "valueOf", "(F)Ljava/lang/Float;", degrees));
}

void reportProximity(bool near)
{
    publish("PROXIMITY", callHost<jobject>("java/lang/Boolean", "valueOf", "(Z)Ljava/lang/Boolean;", near));
}

void reportAcceleration(float x, float y, float z)
{
    // Three values make one reading, so they travel in an object of their own instead of a boxed
    // number.
    publish("ACCELEROMETER", Jni::newObject(Jni::findClass("phone/Sensors$Acceleration"), "(FFF)V", x, y, z));
}

bool isCompassOn()
{
    return listenerCount(SENSORS, "COMPASS") > 0;
}

bool isAccelerometerOn()
{
    return listenerCount(SENSORS, "ACCELEROMETER") > 0;
}

} // namespace Testing::ScriptedPhone
