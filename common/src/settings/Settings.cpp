#include "common/src/settings/Settings.h"

#include "pal/device/Device.h"

namespace {

constexpr int32_t FORMAT_VERSION = 21;
constexpr float HD_DOTS_PER_INCH = 180;

template <class T>
void readValue(IO::InputStream& in, T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        value = in.readByte() > 0;
    else if constexpr (!std::is_same_v<T, std::string>)
        value = static_cast<T>(in.readInt());
    else if (!in.readNString(value))
        in.handleBadState();
}

template <class T>
void writeValue(IO::OutputStream& out, const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        out.writeBool(value);
    else if constexpr (std::is_same_v<T, std::string>)
        out.writeNString(value);
    else
        out.writeInt(static_cast<int32_t>(value));
}

} // namespace

const char* const Settings::PRODUCTION_HOST = VORLAT_PRODUCTION_HOST;

template <class Self, class Visit>
void Settings::forEachRequiredValue(Self& settings, Visit visit)
{
    const auto each = [&](auto&... setting) { (visit(setting.value_), ...); };
    each(settings.raster, settings.camera2D, settings.nightMode, settings.rasterMode, settings.jamsVisible,
         settings.uuid, settings.javaNumber, settings.javaFirstFlag, settings.production, settings.reserved,
         settings.javaSecondFlag, settings.hd, settings.language, settings.startupHost, settings.thinRoute);
}

Settings::Settings() : Serializable("settings", "STGS", FORMAT_VERSION)
{
    reset();
}

void Settings::reset()
{
    raster.value_ = true;
    camera2D.value_ = true;
    nightMode.value_ = NightMode::NEVER;
    rasterMode.value_ = RasterMode::MAP;
    jamsVisible.value_ = true;
    uuid.value_.clear();
    javaNumber.value_ = -1;
    javaFirstFlag.value_ = true;
    production.value_ = true;
    reserved.value_ = 1;
    javaSecondFlag.value_ = true;
    hd.value_ = kdDotsPerInchVRL() >= HD_DOTS_PER_INCH;
    language.value_ = "ru-RU";
    startupHost.value_ = PRODUCTION_HOST;
    thinRoute.value_ = false;
    rotation3D.value_ = false;
}

bool Settings::read(IO::InputStream& in)
{
    if (!Serializable::read(in))
        return false;
    forEachRequiredValue(*this, [&](auto& value) { readValue(in, value); });
    // Files of this version exist with and without the last value.
    if (in.available() > 0)
        readValue(in, rotation3D.value_);
    return true;
}

void Settings::write(IO::OutputStream& out) const
{
    Serializable::write(out);
    forEachRequiredValue(*this, [&](const auto& value) { writeValue(out, value); });
    writeValue(out, rotation3D.value_);
}
