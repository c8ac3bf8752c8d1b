/*
 * Answers the native methods of Java's SimulatorWrapper with fixed values: a config record that
 * holds a single false, three states that are false, and commands that do nothing. No state is
 * kept between calls, so doIsPlayingRoute still says false after doStartPlayingRoute.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "pal/jni/Jni.h"

// The simulator is dormant in the application: Java's debug menu finds it idle, and cannot change that.

extern "C" {

JNIEXPORT jobject JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doGetConfig(JNIEnv*, jclass)
{
    // The whole record is one boolean, so Java must stop reading after a false. release() gives
    // the reference up to the return value; otherwise the temporary that owns it would still hold
    // it when it is destroyed at the end of the statement.
    return Jni::guarded([] { return recordForJava([](IO::OutputStream& out) { out.writeBool(false); }).release(); });
}

JNIEXPORT jboolean JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIsPlayingRoute(JNIEnv*, jclass)
{
    return JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIsPlayingTrack(JNIEnv*, jclass)
{
    return JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIsRecordingTrack(JNIEnv*, jclass)
{
    return JNI_FALSE;
}

// The empty commands have to stay exported, since Java throws an UnsatisfiedLinkError when it
// calls a native method that has no implementation.
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStartPlayingRoute(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStopPlayingRoute(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStartPlayingTrack(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStopPlayingTrack(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStartRecordingTrack(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doStopRecordingTrack(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIncreaseSpeed(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doDecreaseSpeed(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIncreasePositionError(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doDecreasePositionError(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doIncreaseCourseError(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doDecreaseCourseError(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_debug_SimulatorWrapper_doSetNextAccuracy(JNIEnv*, jclass) {}

} // extern "C"
