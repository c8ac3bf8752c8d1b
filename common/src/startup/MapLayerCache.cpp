#include "common/src/startup/MapLayerCache.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/Logger.h"

#include <tinyxml.h>

#include <map>

namespace Startup {

namespace {

namespace Xml = Util::XmlUtils;

constexpr const char* DEFAULT_LIST = "default_map_layers.xml";

using LayersById = std::map<int, const TiXmlElement*>;

/// "aLang" is the directory's name in every language; existing installations have their custom layers there.
std::string cachePath(bool hd)
{
    return std::string("/tmp/map_layers/aLang/") + (hd ? "200" : "100") + "/layers.xml";
}

std::optional<int> idOf(const TiXmlElement* layer)
{
    const std::optional<int> id = Xml::findIntAttr(layer, "id");
    if (!id)
        Logger::log(Logger::LEVEL_WARNING, "SmartDiskTileStorage: a layer without an id has been found.");
    return id;
}

LayersById customLayersOf(const TiXmlDocument& list)
{
    LayersById custom;
    for (const TiXmlElement* layer : Xml::children(Xml::child(&list, "map_layers"), "l")) {
        if (Xml::getIntAttr(layer, "custom", 0) == 0 && Xml::findAttr(layer, "custom") != "yes")
            continue;
        if (const auto id = idOf(layer))
            custom.emplace(*id, layer);
    }
    return custom;
}

void mergeInto(TiXmlNode& list, LayersById custom)
{
    for (TiXmlElement* layer = list.FirstChildElement("l"); layer; layer = layer->NextSiblingElement("l")) {
        const auto id = idOf(layer);
        if (const auto replacement = id ? custom.extract(*id) : LayersById::node_type())
            layer = list.ReplaceChild(layer, *replacement.mapped())->ToElement();
    }
    for (const auto& [id, layer] : custom)
        list.InsertEndChild(*layer);
}

} // namespace

bool readMapLayerInfo(bool hd, TiXmlDocument& document)
{
    if (const auto cached = IO::FileManager::openInput(cachePath(hd)); cached && Xml::load(cached.get(), document))
        return true;
    document = TiXmlDocument();

    const auto shipped = IO::FileManager::openInputRes(DEFAULT_LIST);
    if (!shipped) {
        Logger::log(Logger::LEVEL_WARNING, "readMapLayerInfo: There is no default cache config (%s) in resoures.",
                    DEFAULT_LIST);
        return false;
    }
    return Xml::load(shipped.get(), document);
}

void updateMapLayersInfo(bool hd, const TiXmlElement& serverLayers)
{
    TiXmlDocument known;
    const LayersById custom = readMapLayerInfo(hd, known) ? customLayersOf(known) : LayersById();

    TiXmlDocument merged;
    Xml::addDeclaration(merged);
    mergeInto(*merged.InsertEndChild(serverLayers), custom);
    IO::FileManager::replaceFile(cachePath(hd), IO::asBytes(Xml::print(merged)));
}

} // namespace Startup
