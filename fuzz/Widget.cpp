/*
 * Runs one input through the parsers of a widget package. It is loaded as XML, from which a
 * description and a configuration are parsed and, where that succeeds, written to memory. The same
 * text is then processed as VMapsML, once for each of two layer kinds. Text that does not load as
 * XML ends the run before any of these.
 */
#include "common/ext/orvik/vmapsml/VMapsML.h"
#include "common/ext/widgets/WidgetConfigParser.h"
#include "common/ext/widgets/WidgetDescription.h"
#include "common/ext/widgets/WidgetLayerParser.h"
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "fuzz/Fuzz.h"

#include <tinyxml.h>

using namespace Widget;

namespace {

// Each call makes its own delegate and error collector, so the two layer kinds share neither.
Orvik::VMapsML::SharedPtr parseAs(LayerKind kind, std::string_view text)
{
    return Orvik::VMapsML::processVMapsML(text, vboost::make_shared<WidgetVMapsMLDelegate>(Orvik::StylesMap(), kind),
                                          vboost::make_shared<Orvik::VMapsMLErrorCollector>());
}

} // namespace

/// The bytes as each of the documents of a package. Layers are not written: that would leave handles to be closed.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = IO::asText({data, size});
    TiXmlDocument document;
    if (!Util::XmlUtils::load(text, document))
        return 0;

    IO::ByteArrayOutputStream out;
    if (const auto description = WidgetDescriptionParser::parseDescription(document, {}, "en-GB"))
        description->writeToStream(out);
    if (const auto config = WidgetConfigParser::parseConfig(document, {}))
        config->writeToStream(out);
    if (const auto layer = parseAs(LayerKind::ORDINARY, text))
        WidgetLayerParser::parseLayer(*layer, {});
    if (const auto layer = parseAs(LayerKind::PUBLIC_TRANSPORT, text))
        WidgetLayerParser::parsePublicTransportLayer(*layer, {});
    return 0;
}
