/*
 * Starts a Java VM inside the test process and drives the phone classes in it through static Java
 * calls. The constructor starts the VM, hands the state folder to phone/Phone and, unless the test
 * wants to do it, starts the application. The destructor stops the application but leaves the VM
 * running, which is why javaStarted allows one Host in a process.
 */
#include "tests/support/Host.h"

#include "pal/core/EventData.h"
#include "tests/support/Checkout.h"

namespace {

constexpr auto PATIENCE = std::chrono::minutes(1);
constexpr const char* PHONE = "phone/Phone";

bool javaStarted = false;

void startJava(Testing::Host::Checks checks)
{
    // The flag is set before the VM is created, so a start that failed also rules out a second
    // try.
    if (std::exchange(javaStarted, true))
        throw std::logic_error("the platform runs once in a process: select one test, or use ctest");

    std::vector<std::string> texts = Testing::hostJavaOptions();
    if (checks == Testing::Host::Checks::ON)
        texts.emplace_back("-Xcheck:jni");
    else
        texts.emplace_back("-XX:TieredStopAtLevel=4");
    // The options point into the strings of texts, so texts must be complete by now and outlive
    // JNI_CreateJavaVM.
    std::vector<JavaVMOption> options;
    for (std::string& text : texts)
        options.push_back({.optionString = text.data()});

    // JNI_FALSE makes the VM refuse an option it does not know instead of ignoring it.
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &arguments) != JNI_OK)
        throw std::runtime_error("cannot start the Java VM");
    Jni::setJavaVM(vm);
}

} // namespace

/// Tells `System.loadLibrary` that the engine is part of this executable.
extern "C" JNIEXPORT jint JNI_OnLoad_vorlatmaps_340(JavaVM*, void*)
{
    // A library linked into the executable has to report at least JNI 1.8.
    return JNI_VERSION_1_8;
}

/// The Java VM never frees its own memory, so leaks are looked for only in processes without one.
extern "C" JNIEXPORT int __lsan_is_turned_off()
{
    // LeakSanitizer finds this function by its name and skips its check when the result is not
    // zero.
    return javaStarted;
}

namespace Testing {

Host::Host(Start start, Checks checks)
{
    startJava(checks);
    callHost(PHONE, "prepare", "(Ljava/lang/String;)V", folder().string());
    if (start == Start::AT_ONCE)
        this->start();
}

Host::~Host()
{
    stop();
}

void Host::start()
{
    callHost(PHONE, "start", "()V");
}

void Host::stop()
{
    callHost(PHONE, "stop", "()V");
}

void Host::postEvent(const std::vector<jint>& values)
{
    callHost("vorlat/core/CoreApplication", "postEvent", "([I)V", Jni::newArray(kdGetJNIEnvVRL(), values));
}

void Host::resume()
{
    postEvent({KD_EVENT_RESUME});
}

void Host::pause()
{
    postEvent({KD_EVENT_PAUSE});
}

void Host::runPending()
{
    callHost(PHONE, "runPending", "()V");
}

bool Host::runUntil(const std::function<bool()>& condition)
{
    // Measured in real time, so the limit also holds after stopClock.
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        callHost(PHONE, "runBriefly", "()V");
    }
    return true;
}

void Host::stopClock()
{
    callHost("phone/Clock", "stop", "()V");
}

void Host::advance(Pal::Nanoseconds duration)
{
    callHost(PHONE, "advance", "(J)V", jlong{duration.count()});
}

void Host::stepWallClock(Pal::Nanoseconds step)
{
    // The Java side takes an absolute time: a step of -5 s at 100 s sets 95 s.
    callHost("phone/Clock", "set", "(J)V", jlong{(Pal::now() + step).count()});
}

int Host::globalReferenceCount()
{
    return callHost<jint>("phone/Diagnostics", "globalReferenceCount", "()I");
}

} // namespace Testing
