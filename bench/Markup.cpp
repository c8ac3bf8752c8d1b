/*
 * Times the engine's parse of a generated layer against XML parsers that read the same text, for
 * 5,000 lines and for ten times as many in fewer rounds.
 */
#include "bench/LargeLayer.h"
#include "bench/XmlFloors.h"
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"

#include <stdexcept>

namespace {

void measure(const std::string& size, int objectCount, int rounds)
{
    const std::string text = Bench::largeLayer(objectCount);
    const auto delegate =
        vboost::make_shared<Widget::WidgetVMapsMLDelegate>(Orvik::StylesMap(), Widget::LayerKind::ORDINARY);
    const auto parseLayer = [&] {
        const Testing::Markup::Parse parse(text, delegate);
        if (!parse.result)
            throw std::runtime_error(parse.error());
    };
    // One parse outside the timing checks the number of objects; the timed lambda checks for
    // failure alone, so a short result would pass there.
    const Testing::Markup::Parse once(text, delegate);
    if (!once.result || std::ssize(once.result->getGeoObjectCollection()->getGeoObjects()) != objectCount)
        throw std::runtime_error("the engine read another number of lines");
    Bench::reportAgainstParsers("markup", size, parseLayer, text, rounds);
}

} // namespace

int main()
{
    measure("", 5'000, 15);
    measure("-tenfold", 50'000, 5);
}
