// Stands in for `java` when the library is built with a sanitizer, whose runtime has to be in the executable.
// usage: sanitized_java [-OPTION...] CLASS [ARGUMENT...]

#include <jni.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

// The runtime of LeakSanitizer calls this hook, and 1 turns the leak check off. It finds the
// function by its plain C name, hence the extern "C" and the export.
extern "C" JNIEXPORT int __lsan_is_turned_off()
{
    return 1;
}

namespace {

// If the class or its main method is not found, this returns with the Java exception still
// pending, and the caller reports it.
void callMain(JNIEnv* env, std::string className, std::span<char*> arguments)
{
    // FindClass wants slashes: a.b.Main becomes a/b/Main.
    std::replace(className.begin(), className.end(), '.', '/');
    jclass type = env->FindClass(className.c_str());
    jmethodID main = type ? env->GetStaticMethodID(type, "main", "([Ljava/lang/String;)V") : nullptr;
    if (!main)
        return;
    const auto count = static_cast<jsize>(arguments.size());
    jobjectArray texts = env->NewObjectArray(count, env->FindClass("java/lang/String"), nullptr);
    for (jsize i = 0; i < count; ++i)
        env->SetObjectArrayElement(texts, i, env->NewStringUTF(arguments[static_cast<size_t>(i)]));
    env->CallStaticVoidMethod(type, main, texts);
}

} // namespace

int main(int argc, char** argv)
{
    std::span words(argv + 1, argv + argc);
    std::vector<JavaVMOption> options;
    // The options point into argv, which lives as long as the process.
    for (; !words.empty() && *words.front() == '-'; words = words.subspan(1))
        options.push_back({.optionString = words.front()});

    JavaVMInitArgs settings{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Exit code 2 means that no program was started, 1 that it threw.
    if (words.empty() || JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &settings) != JNI_OK)
        return 2;

    callMain(env, words.front(), words.subspan(1));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return 1;
    }
    vm->DestroyJavaVM();
    return 0;
}
