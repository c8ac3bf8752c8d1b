#include "common/src/io/XmlUtils.h"
#include "common/src/network/StartupData.h"
#include "common/src/settings/Settings.h"
#include "common/src/startup/BuiltInListeners.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/startup/OrvikStartupListener.h"
#include "fuzz/Fuzz.h"
#include "tests/support/ScratchMounts.h"

#include <tinyxml.h>

/// Each reply is read twice, so that its list of layers is also merged with the custom ones that it has cached.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Testing::ScratchMounts mounts;
    TiXmlDocument reply;
    if (!Util::XmlUtils::load(IO::asText({data, size}), reply))
        return 0;

    Settings settings;
    Startup::StartupData startup;
    Startup::OrvikStartupData layers;
    Startup::DefaultStartupListener(startup).parseStartup(reply);
    for (int time = 0; time < 2; ++time)
        Startup::OrvikStartupListener(layers, settings, [] {}).parseStartup(reply);
    std::filesystem::remove_all(mounts.realPath("/tmp/map_layers"));
    return 0;
}
