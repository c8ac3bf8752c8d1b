/*
 * Forwards each question to a static-looking getter of the Java core class through callCore and
 * converts the answer to C++ types. Only the language and region are cached, each in a
 * function-local LocaleText; the other values are fetched anew at each call.
 */
#include "pal/device/Device.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"

#include <mutex>

using Pal::callCore;

namespace {

constexpr const char* TEXT_GETTER = "()Ljava/lang/String;";

class LocaleText {
public:
    LocaleText(const char* getter, const char* label) : getter_(getter), label_(label) {}

    // The lock spans the Java call, so threads that ask at the same time cause one successful
    // fetch, and the copy is made before it is released.
    std::string get()
    {
        const std::lock_guard lock(mutex_);
        if (text_.empty()) {
            text_ = callCore<std::string>(getter_, TEXT_GETTER);
            kdLogFormatMessage("%s is: %s", label_, text_.c_str());
        }
        return text_;
    }

private:
    const char* getter_;
    const char* label_;
    std::mutex mutex_;
    std::string text_;
};

} // namespace

int kdGetNetworkReachabilityStatusVRL()
{
    return callCore<jint>("getNetworkReachabilityStatus", "()I");
}

float kdDotsPerInchVRL()
{
    return static_cast<float>(callCore<jint>("getDPI", "()I"));
}

bool kdIsDeviceIdSupportedVRL()
{
    return callCore<bool>("getIsDeviceIdSupported", "()Z");
}

std::optional<std::string> kdGetDeviceIdVRL()
{
    const auto id = callCore<jstring>("getDeviceId", TEXT_GETTER);
    // A null from Java means no id, which stays distinct from an empty one.
    if (!id)
        return std::nullopt;
    return JniString::jStringToStdString(id.get());
}

void kdSetDeviceIdVRL(const std::string& id)
{
    callCore("setDeviceId", "(Ljava/lang/String;)V", id);
}

std::optional<KDAuthPairVRL> kdGetAuthPairVRL()
{
    const auto pair = callCore<jobjectArray>("getAuthPair", "()[Ljava/lang/String;");
    if (!pair)
        return std::nullopt;
    std::vector<std::string> texts = Jni::toStrings(kdGetJNIEnvVRL(), pair.get());
    // Makes both indexes below valid: a lone "a" becomes "a" and "", and surplus texts are cut.
    texts.resize(2);
    return KDAuthPairVRL{std::move(texts[0]), std::move(texts[1])};
}

std::string kdLocaleGetLangVRL()
{
    static LocaleText language("getLanguage", "Language");
    return language.get();
}

std::string kdLocaleGetRegionVRL()
{
    static LocaleText region("getRegion", "Locale");
    return region.get();
}
