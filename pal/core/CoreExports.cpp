#include "pal/core/Clock.h"
#include "pal/core/CoreClass.h"
#include "pal/core/Crash.h"
#include "pal/core/Event.h"
#include "pal/core/Graphics.h"
#include "pal/core/JavaEvent.h"
#include "pal/core/Job.h"
#include "pal/core/Platform.h"
#include "pal/core/Text.h"
#include "pal/core/Thread.h"

namespace {

/// The texts follow the slots from the application id on. A null one leaves what the application set when it loaded.
void storeApplicationStrings(JNIEnv* env, std::initializer_list<jstring> texts)
{
    int slot = KD_STRING_APP_ID_VRL;
    for (jstring text : texts) {
        if (text)
            kdSetStringVRL(slot, Jni::toUtf8(env, text).c_str());
        ++slot;
    }
    if (*kdGetStringVRL(KD_STRING_BUILD_VRL) == '\0')
        kdSetStringVRL(KD_STRING_BUILD_VRL, ":");
}

constexpr const char* START_FAILURE = "Error: tarvenko initialization failed";

void throwRuntimeException(JNIEnv* env, const char* message)
{
    env->ThrowNew(Jni::findClass("java/lang/RuntimeException").get(), message);
}

/// A `vorlat.core.FolderInUseException`, which is a RuntimeException, so that an embedder can tell this refusal from
/// the others and name the folder to the user.
void throwFolderInUse(JNIEnv* env, const std::string& folder)
{
    const auto type = Jni::findClass("vorlat/core/FolderInUseException");
    const auto exception = Jni::newObject(type, "(Ljava/lang/String;)V", folder);
    if (exception) {
        env->Throw(static_cast<jthrowable>(exception.get()));
        return;
    }
    throwRuntimeException(env,
                          Text::format("%s: %s is in use by another process", START_FAILURE, folder.c_str()).c_str());
}

std::string buildId()
{
    return Text::format("%s;%s;%s;%s", kdGetStringVRL(KD_STRING_APP_VERSION_VRL), kdGetStringVRL(KD_STRING_BUILD_VRL),
                        kdGetStringVRL(KD_STRING_COMMIT_VRL), kdGetStringVRL(KD_STRING_BUILD_DATE_VRL));
}

} // namespace

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_init(JNIEnv* env, jclass core, jint systemLevel,
                                                                        jstring appId, jstring version, jstring build,
                                                                        jstring commit, jstring date)
{
    if (palHasStarted()) {
        throwRuntimeException(env, START_FAILURE);
        return -1;
    }
    const PalStartResult start = Jni::guarded([&] {
        Jni::obtainJavaVM(env);
        Pal::keepCoreClasses(core);
        storeApplicationStrings(env, {appId, version, build, commit, date});
        if (Pal::wantsCrashHandlers(systemLevel, kdGetStringVRL(KD_STRING_BUILD_VRL)))
            Pal::installCrashHandlers();
        return palStart();
    });
    if (start.started)
        return 0;
    if (!start.folderInUse.empty())
        throwFolderInUse(env, start.folderInUse);
    else
        throwRuntimeException(env, START_FAILURE);
    return -1;
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_shutdown(JNIEnv*, jclass)
{
    Jni::guarded(palShutdown);
    Pal::releaseCoreClasses();
    return 0;
}

extern "C" JNIEXPORT jstring JNICALL Java_vorlat_core_CoreApplication_getAppNameFromNative(JNIEnv* env, jclass)
{
    return Jni::guarded([&] { return Jni::toJava(env, kdGetStringVRL(KD_STRING_APP_ID_VRL)).release(); });
}

extern "C" JNIEXPORT jstring JNICALL Java_vorlat_core_CoreApplication_getAppBuildIdFromNative(JNIEnv* env, jclass)
{
    return Jni::guarded([&] { return Jni::toJava(env, buildId()).release(); });
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_registerCurrentThread(JNIEnv* env, jclass)
{
    Jni::obtainJavaVM(env);
    return Jni::guarded(kdRegisterCurrentPlatformThreadVRL);
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_unregisterCurrentThread(JNIEnv*, jclass)
{
    Jni::guarded(kdUnregisterCurrentPlatformThreadVRL);
    return 0;
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_registerCurrentThreadAsMain(JNIEnv*, jclass)
{
    kdRegisterCurrentPlatformThreadAsMainVRL();
    return 0;
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_unregisterCurrentThreadAsMain(JNIEnv*, jclass)
{
    kdUnregisterCurrentPlatformThreadAsMainVRL();
    return 0;
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_deliverEvents(JNIEnv*, jclass)
{
    Jni::guarded(palDeliverEvents);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_postEvent(JNIEnv* env, jclass, jintArray values)
{
    Jni::guarded([&] { Pal::postJavaEvent(Jni::toVector(env, values)); });
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_doStartJob(JNIEnv*, jclass, jint id)
{
    return Jni::guarded([&] { return kdStartJobVRL(id); });
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_core_CoreApplication_doStopJob(JNIEnv*, jclass, jint id)
{
    return Jni::guarded([&] { return kdStopJobVRL(id); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_signalTimerFired(JNIEnv*, jclass, jlong userptr)
{
    Jni::guarded([&] {
        kdPostEvent(Pal::createEvent(KD_EVENT_TIMER, Jni::fromHandle<void>(userptr)));
        palDeliverEvents();
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_CoreApplication_doRedraw(JNIEnv*, jclass)
{
    Jni::guarded(palRedraw);
}

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_core_CoreApplication_kdGetTimeUST(JNIEnv*, jclass)
{
    return kdGetTimeUST();
}
