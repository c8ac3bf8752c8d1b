/*
 * Times a widget layer from the request to the finished Java record, and compares that with bare
 * XML parsers working on the same text. For each size the text goes into a file, one fetch is
 * checked for its contents, and the same fetch is then measured. The provider answers through
 * `RecordMaker`, whose `isMade` ends the wait.
 */
#include "common/ext/widgets/WidgetLayer.h"

#include "android/bridge/ByteBufferOutputStream.h"
#include "bench/LargeLayer.h"
#include "bench/XmlFloors.h"
#include "common/ext/widgets/WidgetProvider.h"
#include "common/src/io/FileManager.h"
#include "tests/support/Host.h"

#include <tuple>

using namespace Widget;

namespace {

/// Does with a layer what the bridge does, short of calling a listener.
struct RecordMaker : WidgetHandler {
    void onLayerObtained(const WidgetLayer& layer, const LayerRequestActionInfo&) override
    {
        isMade = bool(recordForJava([&](IO::OutputStream& out) { layer.writeToStream(out); }));
        lines = layer.geoObjects.size();
        lastName = layer.geoObjects.empty() ? "" : layer.geoObjects.back().name;
    }

    void onPublicTransportLayerObtained(const WidgetPublicTransportLayer&, const LayerRequestActionInfo&) override {}
    void onConfigObtained(const WidgetConfig&) override {}
    void onDescriptionObtained(const WidgetDescription&) override {}
    void onDescriptionsObtained(const std::vector<WidgetDescription>&) override {}
    void onCustomDescriptionsObtained(const std::vector<WidgetDescription>&) override {}
    // An error leaves `isMade` false, so it shows up only as a wait in `fetchLayer` that does not
    // succeed.
    void onError() override {}

    bool isMade = false;
    size_t lines = 0;
    std::string lastName;
};

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    const auto maker = vboost::make_shared<RecordMaker>();
    const auto provider = vboost::make_shared<WidgetProvider>(maker, 1.0F);
    const auto fetchLayer = [&] {
        // Without this reset the wait would be satisfied by the previous round's layer, and the
        // round would measure nothing.
        maker->isMade = false;
        provider->requestWidgetLayer({}, {"show", WidgetUrl("widget://layer.xml")});
        if (!host.runUntil([&] { return maker->isMade; }))
            throw std::runtime_error("the layer did not arrive");
    };
    for (const auto& [size, objects, rounds] : {std::tuple{"", 5'000, 15}, {"-tenfold", 50'000, 5}}) {
        const std::string text = Bench::largeLayer(objects);
        IO::FileManager::replaceFile("/data/layer.xml", IO::asBytes(text));
        fetchLayer();
        // The count and the last name together show that the file was read to its end: with 5'000
        // objects the last is "Footpath 4999".
        if (maker->lines != static_cast<size_t>(objects) ||
            maker->lastName != "Footpath " + std::to_string(objects - 1))
            throw std::runtime_error("the layer holds other lines than the file");
        Bench::reportAgainstParsers("widget-layer", size, fetchLayer, text, rounds);
    }
}
