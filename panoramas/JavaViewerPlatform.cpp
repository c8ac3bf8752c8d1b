/*
 * Passes the viewer's platform calls on to static methods of two Java classes, one for text and
 * one for the activity. Text measures come back in a direct buffer that readMeasures parses. A
 * letter's picture comes back as a byte array, with its size written into an array that is handed
 * to Java for the purpose.
 */
#include "panoramas/JavaViewerPlatform.h"

#include "common/src/io/MemoryStreams.h"
#include "pal/jni/Jni.h"

#include <utf8.h>

#include <algorithm>

namespace StreetView {

namespace {

constexpr const char* ACTIVITY_CLASS = "vorlat/streetview/STVActivity";
constexpr const char* FONT_CLASS = "vorlat/streetview/FontManager";

} // namespace

std::vector<FontManager::MesuareInfo> JavaViewerPlatform::measureText(const FontManager::Font& font,
                                                                      const std::string& text)
{
    const auto buffer =
        Jni::callStatic<jobject>(Jni::findClass(FONT_CLASS), "measureText",
                                 "(IZLjava/lang/String;)Ljava/nio/ByteBuffer;", font.size, font.outlined, text);
    // Counts code points, not bytes: "é" takes two bytes but is one letter. The unchecked variant
    // does no validation, so the text has to be well-formed UTF-8.
    const auto letters = static_cast<std::size_t>(utf8::unchecked::distance(text.begin(), text.end()));
    // The span points into the Java buffer itself, so the local reference has to live until the
    // record is parsed.
    return readMeasures(Jni::bytesOf(kdGetJNIEnvVRL(), buffer.get()), letters);
}

std::vector<FontManager::MesuareInfo> JavaViewerPlatform::readMeasures(IO::ByteSpan bytes, std::size_t letters)
{
    IO::ByteArrayInputStream record(bytes);
    const int32_t count = record.readInt();
    // The sign is tested before the cast, because a negative count would wrap to a huge unsigned
    // one. A count of 1000 for a text of 3 letters gives 3 entries.
    const std::size_t entries = count > 0 ? std::min(static_cast<std::size_t>(count), letters) : 0;
    std::vector<FontManager::MesuareInfo> measures;
    measures.reserve(entries);
    while (measures.size() < entries) {
        std::array<float, 5> values{};
        // All five floats are read although width and height are not kept; skipping them would
        // shift every later entry.
        for (float& value : values)
            value = record.readFloat();
        const auto [x, y, width, height, top] = values;
        measures.push_back({.pen = {x, y}, .top = top});
    }
    return measures;
}

Image::SharedPtr JavaViewerPlatform::createImageFromLetter(const FontManager::Font& font, const std::string& letter)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto sizeOut = Jni::newArray(env, std::array<jint, 2>{});
    const auto advanceOut = Jni::newArray(env, std::array<jfloat, 1>{});
    const auto pixels =
        Jni::callStatic<jbyteArray>(Jni::findClass(FONT_CLASS), "createImageFromLetter", "(Ljava/lang/String;IZ[I[F)[B",
                                    letter, font.size, font.outlined, sizeOut, advanceOut);
    const std::vector<jint> size = Jni::toVector(env, sizeOut.get());
    // The vector is empty if the array could not be allocated; otherwise it has both elements.
    // Sizes below 1 are turned away before the casts to unsigned.
    if (size.empty() || size[0] < 1 || size[1] < 1)
        return nullptr;
    return Image::createImage(Jni::toVector(env, pixels.get()), static_cast<unsigned>(size[0]),
                              static_cast<unsigned>(size[1]), Image::RGBA_BITS);
}

bool JavaViewerPlatform::isAndroid16()
{
    return Jni::callStatic<bool>(Jni::findClass(ACTIVITY_CLASS), "is16", "()Z");
}

void JavaViewerPlatform::showErrorMessageAndClose()
{
    Jni::callStatic(Jni::findClass(ACTIVITY_CLASS), "showErrorMessageAndClose", "()V");
}

void JavaViewerPlatform::showPanoramsNotAvailableMessageAndClose()
{
    Jni::callStatic(Jni::findClass(ACTIVITY_CLASS), "showPanoramsNotAvailableMessageAndClose", "()V");
}

} // namespace StreetView
