#include "pal/jni/Jni.h"

#include "pal/core/Log.h"

#include <atomic>
#include <exception>

namespace {

std::atomic<JavaVM*> jvm{nullptr};

} // namespace

JNIEnv* kdGetJNIEnvVRL()
{
    JavaVM* vm = jvm;
    void* env = nullptr;
    return vm && vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    Jni::setJavaVM(vm);
    return JNI_VERSION_1_2;
}

namespace Jni {

void obtainJavaVM(JNIEnv* env)
{
    if (JavaVM* vm = nullptr; !jvm && env->GetJavaVM(&vm) == JNI_OK)
        setJavaVM(vm);
}

void setJavaVM(JavaVM* vm)
{
    jvm = vm;
}

ThreadAttachment::ThreadAttachment()
{
    void* env = nullptr;
    if (JavaVM* vm = jvm; vm && !kdGetJNIEnvVRL())
        attached_ = vm->AttachCurrentThread(&env, nullptr) == JNI_OK;
}

ThreadAttachment::~ThreadAttachment()
{
    if (attached_)
        jvm.load()->DetachCurrentThread();
}

void logEscapedException() noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        kdLogFormatMessage("Jni::guarded()[%s]", error.what());
    } catch (...) {
        kdLogFormatMessage("Jni::guarded()[unknown exception]");
    }
}

} // namespace Jni
