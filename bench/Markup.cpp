#include "bench/LargeLayer.h"
#include "bench/Ratio.h"
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"

#include <stdexcept>

namespace {

void measure(const char* name, int objectCount, int rounds)
{
    const std::string text = Bench::largeLayer(objectCount);
    const auto delegate =
        vboost::make_shared<Widget::WidgetVMapsMLDelegate>(Orvik::StylesMap(), Widget::LayerKind::ORDINARY);
    const auto parseLayer = [&] {
        const Testing::Markup::Parse parse(text, delegate);
        if (!parse.result)
            throw std::runtime_error(parse.error());
    };
    Bench::report(name,
                  Bench::ratioOf(
                      parseLayer, [&] { Bench::parseXmlOnly(text); }, rounds),
                  2.5);
}

} // namespace

int main()
{
    measure("markup", 5'000, 15);
    measure("markup-tenfold", 50'000, 5);
}
