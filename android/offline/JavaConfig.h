#pragma once

#include "offline/AbstractConfig.h"
#include "pal/jni/Jni.h"

namespace CacheDownload {

/// Asks a Java configuration object, each time anew.
class JavaConfig final : public AbstractConfig {
public:
    explicit JavaConfig(jobject config) : config_(config) {}

    void rebind(jobject config) { config_ = Jni::GlobalRef<>(config); }

    [[nodiscard]] bool isValid() const override { return Jni::call<bool>(config_, "isValid", "()Z"); }
    [[nodiscard]] std::string uuid() const override { return text("uuid"); }
    [[nodiscard]] std::string lang() const override { return text("lang"); }
    [[nodiscard]] std::string mapListHost() const override { return text("mapListHost"); }
    [[nodiscard]] int version() const override { return MAP_LIST_VERSION; }
    [[nodiscard]] int size() const override { return Jni::call<jint>(config_, "size", "()I"); }
    [[nodiscard]] float scaleFactor() const override { return Jni::call<jfloat>(config_, "scaleFactor", "()F"); }
    [[nodiscard]] std::string cacheBaseDir() const override { return text("cacheBaseDir"); }
    [[nodiscard]] std::string downloadBaseDir() const override { return text("downloadBaseDir"); }
    [[nodiscard]] std::string userCacheBaseDir() const override { return text("userCacheBaseDir"); }

private:
    static constexpr int MAP_LIST_VERSION = 2;

    [[nodiscard]] std::string text(const char* getter) const
    {
        return Jni::call<std::string>(config_, getter, "()Ljava/lang/String;");
    }

    Jni::GlobalRef<> config_;
};

} // namespace CacheDownload
