/*
 * Tests the code between Java and the native side: byte buffers, Java streams, drawing on bitmaps
 * and the settings record, and beside them the map geometry. The Bridge tests share a fixture that
 * holds the JNI environment and does not start the app by itself; the settings test calls start()
 * because it needs the running app. The geometry test needs no fixture, as it checks plain
 * functions.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "android/map/AndroidContext.h"
#include "android/map/MapGeometry.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/settings/Settings.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/HostTest.h"

#include <climits>
#include <cstring>

extern "C" {
// Declared here so that the test can call the native methods directly, in the way Java would.
jobject Java_vorlat_vorlatorvik_OrvikSettings_doLoad(JNIEnv*, jobject);
void Java_vorlat_vorlatorvik_OrvikSettings_doStore(JNIEnv*, jobject, jobject record);
}

namespace {

using Math::Color;

class Bridge : public Testing::HostTest {
protected:
    Bridge() : HostTest(Start::MANUAL) {}

    // Reads a static field whose type is the class that holds it, as enum constants are. One name
    // therefore serves both uses: "android/graphics/Paint$Style" finds the class and, between L
    // and a semicolon, gives the signature of the field.
    static Jni::LocalRef<> constant(const std::string& type, const char* name)
    {
        return Jni::staticObjectField(Jni::findClass(type.c_str()), name, ("L" + type + ";").c_str());
    }

    static Jni::LocalRef<> paint(const char* style)
    {
        return Jni::newObject(Jni::findClass("android/graphics/Paint"), "(Landroid/graphics/Paint$Style;)V",
                              constant("android/graphics/Paint$Style", style));
    }

    JNIEnv* env = kdGetJNIEnvVRL();
};

TEST_F(Bridge, ARecordKeepsItsBytesWhileItsBufferDoubles)
{
    // Taken before any stream exists and compared after both are destroyed, so a stream that keeps
    // a global reference to its buffer fails the test.
    const int references = globalReferenceCount();
    for (const bool javaStorage : {true, false}) {
        const auto stream = ByteBufferOutputStream::create(0, javaStorage);
        const auto written = [&] { return std::string(IO::asText(Jni::bytesOf(env, stream->getByteBuffer().get()))); };
        stream->write("abcd", 4);
        EXPECT_EQ(written(), "abcd");
        stream->write("efghijklm", 9);
        // Thirteen bytes don't fit in 4 or 8, so the buffer grows to 16 and its last three bytes
        // are zero. The explicit length is needed because the text contains zero bytes.
        EXPECT_EQ(written(), std::string("abcdefghijklm\0\0\0", 16));
        stream->reset();
        stream->write("XY", 2);
        // reset() moves the write position back but erases nothing, so "cd" is still there after
        // "XY".
        EXPECT_EQ(written().substr(0, 4), "XYcd");
        // The bytes are 58 59 63 64 in hex. The Java storage reads them as little-endian, the
        // native one as big-endian, which is the default order of a Java buffer.
        EXPECT_EQ(Jni::call<jint>(stream->getByteBuffer(), "getInt", "(I)I", 0), javaStorage ? 0x64635958 : 0x58596364);
    }
    EXPECT_EQ(globalReferenceCount(), references);
}

TEST_F(Bridge, AJavaStreamIsReadAcrossChunksToItsEnd)
{
    IO::Bytes source(40'000);
    // The pattern repeats every 251 bytes, a prime, so a chunk of a round size that is skipped or
    // read twice shifts the values and shows up.
    std::generate(source.begin(), source.end(), [next = 0]() mutable { return next++ % 251; });
    const auto javaStream =
        Jni::newObject(Jni::findClass("java/io/ByteArrayInputStream"), "([B)V", Jni::newArray(env, source));
    JniInputStream::init();
    JniInputStream stream(env, javaStream.get());

    stream.seek(100, KD_SEEK_CUR);
    // Asks for more than is left: after the skip 39,900 bytes remain, and the result is cut to the
    // count that read() returned.
    IO::Bytes read(50'000);
    read.resize(static_cast<size_t>(stream.read(read.data(), 50'000)));
    EXPECT_EQ(read, IO::Bytes(source.begin() + 100, source.end()));
}

TEST_F(Bridge, AContextDrawsPremultipliedPixelsOnABitmapThatStartsEmpty)
{
    Overlay::AndroidContext::cacheResources(paint("STROKE").get(), paint("FILL").get(),
                                            constant("android/graphics/Bitmap$Config", "ARGB_8888").get());
    const auto drawn = [](const auto& draw) {
        const auto context = Overlay::Context::create(32, 32);
        context->beginDraw();
        draw(*context);
        context->endDraw();
        // The lambda holds its own copy of the context pointer, so the pixels can still be read
        // after drawn() has returned.
        return [context](int x, int y) { return static_cast<const Color*>(context->getData())[y * 32 + x]; };
    };
    const Color nothing{0, 0, 0, 0};

    const auto first = drawn([](Overlay::Context& context) {
        context.drawPolyline(std::vector<Vertex2f>{{0, 4}, {32, 4}}, 4, {255, 0, 0, 128});
        context.drawTriangles(std::vector<Vertex2f>{{0, 16}, {16, 16}, {0, 32}}, Color::blue);
    });
    // Red 255 at alpha 128 is stored premultiplied, as 255 * 128 / 255 = 128.
    EXPECT_EQ(first(20, 4), (Color{128, 0, 0, 128}));
    EXPECT_EQ(first(3, 19), Color::blue);
    // This point lies within the triangle's bounding box but beyond its slanted side: 14 + 14 is
    // more than 16, whereas 3 + 3 above is less.
    EXPECT_EQ(first(14, 30), nothing);

    // A curve through (12, 12), not through its control point, and then straight to the unpaired point.
    const auto second = drawn([](Overlay::Context& context) {
        context.drawQuadPolyline(std::vector<Vertex2f>{{0, 24}, {12, 0}, {24, 24}, {32, 24}}, 4, Color::green);
    });
    // Halfway along the curve the weights are 1/4, 1/2 and 1/4, so y is 6 + 0 + 6 = 12.
    EXPECT_EQ(second(12, 12), Color::green);
    EXPECT_EQ(second(30, 24), Color::green);
    EXPECT_EQ(second(12, 1), nothing);
    // The first drawing had its line here, so this shows that a new context does not start with
    // old pixels.
    EXPECT_EQ(second(20, 4), nothing);
}

TEST_F(Bridge, ASettingsStoreThatCannotBeSavedThrowsAndTheFileKeepsTheEarlierValues)
{
    start();
    // Java's record: two flags, then the night mode.
    constexpr size_t NIGHT_MODE_OFFSET = 2;
    const auto store = [&](NightMode mode) -> std::string {
        const Jni::LocalRef<> record(env, Java_vorlat_vorlatorvik_OrvikSettings_doLoad(env, nullptr));
        const auto value = static_cast<std::int32_t>(mode);
        // Copied bytewise because offset 2 is not aligned for a 32-bit integer.
        std::memcpy(static_cast<char*>(env->GetDirectBufferAddress(record.get())) + NIGHT_MODE_OFFSET, &value,
                    sizeof value);
        Java_vorlat_vorlatorvik_OrvikSettings_doStore(env, nullptr, record.get());
        const Jni::LocalRef<> thrown(env, env->ExceptionOccurred());
        // The exception must be cleared before toString() is called, since JNI forbids such calls
        // while one is pending.
        env->ExceptionClear();
        return thrown ? Jni::call<std::string>(thrown, "toString", "()Ljava/lang/String;") : "saved";
    };
    // Loads into a fresh Settings, so it shows what the file holds and not what the app has in
    // memory.
    const auto saved = [] {
        Settings settings;
        settings.load();
        return settings.nightMode.get();
    };

    int faults = 0;
    // Each round lets one more storage step pass before the fault. The first round in which
    // nothing fails has gone past the last step and ends the loop.
    for (int passing = 0;; ++passing) {
        // Puts a known value into the file, so that a later NEVER proves that the failed store
        // left it alone.
        ASSERT_EQ(store(NightMode::NEVER), "saved");
        {
            Testing::FaultyStorage storage(PALMountPoint::DATA);
            storage.failOnce(passing);
            const std::string outcome = store(NightMode::ALWAYS);
            if (!storage.hasFailed()) {
                EXPECT_EQ(outcome, "saved");
                break;
            }
            EXPECT_EQ(outcome, "java.io.IOException: the settings could not be saved") << "fault " << passing;
        }
        ++faults;
        EXPECT_EQ(saved(), NightMode::NEVER) << "fault " << passing;
        // The app's own settings take the new value even though saving it failed; just the file
        // stays behind.
        EXPECT_EQ(WayvexApp::get()->getSettings().nightMode.get(), NightMode::ALWAYS) << "fault " << passing;
    }
    EXPECT_EQ(faults, 5) << "opening, writing, flushing, closing and renaming";
    EXPECT_EQ(saved(), NightMode::ALWAYS);
}

TEST(MapGeometry, RegionsAreFramedAsGivenAndRectanglesReachTheWorldsEdgeWithoutOverflow)
{
    // The radius is nine tenths of half the diagonal, cut to an integer: half sides of 150 and 200
    // give 250, and so 225. For 100 and 40 it is 96.9, and so 96.
    EXPECT_EQ(circleForRegion(0, 300, 0, 400), (Util::BoundingCircle{150, 200, 225}));
    EXPECT_EQ(circleForRegion(-100, 100, -40, 40), (Util::BoundingCircle{0, 0, 96})) << "past the world's corner";
    // Bounds may come in reverse order, and the centre rounds towards the first one. The radius
    // would exceed INT_MAX here and is held at it.
    EXPECT_EQ(circleForRegion(INT_MAX, 0, INT_MIN, INT_MAX), (Util::BoundingCircle{1 << 30, -1, INT_MAX}));
    EXPECT_EQ(circleForRegion(INT_MIN, INT_MAX, 0, 0), (Util::BoundingCircle{-1, 0, 1'932'735'282}));

    // Half the width and half the height are added on each side. The left edge would be 100 - 200
    // = -100 and stops at 0; the others become 900, 700 and 1300.
    EXPECT_EQ(extended({100, 1000, 500, 1200}), (WorldRect{0, 900, 700, 1300}));
    EXPECT_EQ(extended({INT_MAX - 10, 0, INT_MAX, INT_MAX}), (WorldRect{INT_MAX - 15, 0, INT_MAX, INT_MAX}));
}

} // namespace
