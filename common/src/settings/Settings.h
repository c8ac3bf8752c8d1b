#pragma once

#include "common/src/io/Serializable.h"
#include "common/src/settings/ObservableValue.h"

/// Any other stored number counts as AUTOMATIC, which goes by the sun.
enum class NightMode : int32_t { NEVER, ALWAYS, AUTOMATIC };

/// Which of the layers 1 to 3 is shown. OTHER stands for every other layer.
enum class RasterMode : int32_t { MAP, SATELLITE, HYBRID, OTHER };

/// The values that the user and the configuration choose, kept in "/data/settings". Main thread only.
/// Loading and resetting call no listeners.
class Settings final : public Util::Serializable {
public:
    static const char* const PRODUCTION_HOST;

    /// Holds the defaults.
    Settings();

    void reset() override;
    bool read(IO::InputStream& in) override;
    void write(IO::OutputStream& out) const override;

    // In the order of the file. The engine does not read the `java...` values, nor `reserved`, which Java never sees.
    ObservableValue<bool> raster;
    ObservableValue<bool> camera2D;
    ObservableValue<NightMode> nightMode;
    ObservableValue<RasterMode> rasterMode;
    ObservableValue<bool> jamsVisible;
    ObservableValue<std::string> uuid;
    ObservableValue<int32_t> javaNumber;
    ObservableValue<bool> javaFirstFlag;
    ObservableValue<bool> production;
    ObservableValue<int32_t> reserved;
    ObservableValue<bool> javaSecondFlag;
    ObservableValue<bool> hd;
    ObservableValue<std::string> language;
    ObservableValue<std::string> startupHost;
    ObservableValue<bool> thinRoute;
    ObservableValue<bool> rotation3D;

private:
    template <class Self, class Visit>
    static void forEachRequiredValue(Self& settings, Visit visit);
};
