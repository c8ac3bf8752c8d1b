/*
 * Checks the helpers between C++ and Java: text conversion in both directions, and calls that fail
 * without leaving a Java exception pending.
 */
#include "pal/jni/Jni.h"

#include "tests/support/HostTest.h"

#include <thread>

namespace {

class JniCalls : public Testing::HostTest {
protected:
    JniCalls() : HostTest(Start::MANUAL) {}

    JNIEnv* env = kdGetJNIEnvVRL();
};

TEST_F(JniCalls, TextCrossesAsRealUtf8)
{
    // The explicit length keeps the embedded zero byte.
    const std::string text("a\0\xD0\x96\xF0\x9F\x97\xBA", 8);
    const auto string = Jni::toJava(env, text);
    // Java counts UTF-16 units, so the last character is the pair at 3 and 4; the substring from 2
    // to 4 cuts it and leaves a replacement character.
    EXPECT_EQ(Jni::call<jint>(string, "codePointAt", "(I)I", 3), 0x1F5FA);
    EXPECT_EQ(Jni::toUtf8(env, string.get()), text);

    EXPECT_EQ(Jni::call<std::string>(string, "substring", "(II)Ljava/lang/String;", 2, 4), "\u0416\uFFFD");
    EXPECT_EQ(Jni::toUtf8(env, Jni::toJava(env, "\xFFx\xE2").get()), "\uFFFDx\uFFFD");
    EXPECT_EQ(Jni::toUtf8(env, Jni::toJava(env, "").get()), "");
    EXPECT_EQ(Jni::toUtf8(env, nullptr), "");
}

TEST_F(JniCalls, AFailedCallGivesZeroAndLeavesNothingPending)
{
    const Jni::GlobalRef integer(Jni::findClass("java/lang/Integer"));
    jmethodID parse = Jni::staticMethodIn(integer, "parseInt", "(Ljava/lang/String;)I");
    // A parsed zero must differ from a failure.
    EXPECT_EQ(Jni::tryCallStatic<jint>(integer, parse, "0"), 0);
    EXPECT_EQ(Jni::tryCallStatic<jint>(integer, parse, "zero"), std::nullopt);
    EXPECT_EQ(Jni::callStatic<jint>(integer, "missing", "()I"), 0);
    EXPECT_FALSE(Jni::newObject(Jni::findClass("no/Such"), "()V"));
    EXPECT_FALSE(env->ExceptionCheck());

    // This thread is not attached to Java, so the call gives 0, not 7.
    std::thread([&] { EXPECT_EQ(Jni::callStatic<jint>(integer, parse, "7"), 0); }).join();
}

} // namespace
