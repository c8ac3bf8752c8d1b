/*
 * Opens files inside widget packages, whether these are zip archives or bundled resources, and
 * reads descriptions and configurations from them. Each read goes through `openWidgetFile`, which
 * chooses the storage by the package's type, then through the XML loader and the matching parser.
 * No state is kept between calls, so a zip is opened anew for each file taken from it.
 */
#include "common/ext/widgets/WidgetPackage.h"

#include "common/ext/widgets/WidgetConfigParser.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/io/ZipFile.h"
#include "common/src/util/Logger.h"

#include <tinyxml.h>

namespace Widget {
namespace {

constexpr const char* DESCRIPTION_FILE = "widget.xml";
constexpr const char* CONFIG_FILE = "config.xml";
constexpr const char* STYLES_FILE = "styles.xml";
// Must name the same file as `STYLES_FILE`: the scan looks for that one and then hands out this
// URL.
constexpr const char* STYLES_URL = "widget://styles.xml";
constexpr const char* CUSTOM_DIRECTORY = "/removable/widgets";

vboost::shared_ptr<IO::Zip::ZipFile> openZip(const std::string& path)
{
    auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    if (zip->init(IO::FileManager::openInput(path)))
        return zip;
    Logger::log(Logger::LEVEL_ERROR, "WidgetProvider::openWidgetFile()[Could not open zip file: %s]", path.c_str());
    return nullptr;
}

vboost::shared_ptr<IO::InputStream> openZipEntry(const std::string& path, const std::string& name)
{
    const auto zip = openZip(path);
    if (!zip)
        return nullptr;
    if (const IO::Zip::ZipEntry* entry = zip->findEntry(name))
        return zip->getInputStream(*entry, true);
    Logger::log(Logger::LEVEL_ERROR, "WidgetProvider::openWidgetFile()[Could not find: %s within : %s]", name.c_str(),
                path.c_str());
    return nullptr;
}

bool openXml(const WidgetInfo& info, const char* name, TiXmlDocument& document)
{
    const auto stream = openWidgetFile(info, name);
    if (stream && Util::XmlUtils::load(stream.get(), document))
        return true;
    // A null stream means that the file did not open; otherwise the content failed to load as XML.
    Logger::log(Logger::LEVEL_ERROR, "WidgetProvider.cpp. openXml()[Could not %s file: %s]",
                stream ? "parse xml" : "open", name);
    return false;
}

} // namespace

// A type other than the two known ones gives null.
vboost::shared_ptr<IO::InputStream> openWidgetFile(const WidgetInfo& info, const std::string& name)
{
    if (info.type == WidgetInfo::STORING_TYPE_ZIP)
        return openZipEntry(info.path, name);
    // The name is appended to the prefix as plain text, "a/" and "widget.xml" giving
    // "a/widget.xml", so one that would lead out of the directory is refused first. A zip needs no
    // such check, because there the name is only looked up among the entries.
    if (info.type == WidgetInfo::STORING_TYPE_RESOURCES && IO::FileManager::staysInsideDirectory(name))
        return IO::FileManager::openInputRes(info.path + name);
    return nullptr;
}

std::optional<WidgetDescription> getDescription(const WidgetInfo& info, std::string_view locale)
{
    TiXmlDocument document;
    if (openXml(info, DESCRIPTION_FILE, document))
        return WidgetDescriptionParser::parseDescription(document, info, locale);
    Logger::log(Logger::LEVEL_ERROR, "WidgetProvider::getDescription()[Could not parse xml]");
    return std::nullopt;
}

// Keeps the order of `infos`, but skipped packages shift the rest, so an index into the result
// does not match one into the input.
std::vector<WidgetDescription> getDescriptions(const std::vector<WidgetInfo>& infos, std::string_view locale)
{
    std::vector<WidgetDescription> descriptions;
    for (const WidgetInfo& info : infos) {
        if (std::optional<WidgetDescription> description = getDescription(info, locale))
            descriptions.push_back(std::move(*description));
    }
    return descriptions;
}

std::optional<WidgetConfig> getConfig(const WidgetInfo& info)
{
    TiXmlDocument document;
    // An unreadable file and a refused document look the same to the caller.
    return openXml(info, CONFIG_FILE, document) ? WidgetConfigParser::parseConfig(document, info) : std::nullopt;
}

std::vector<WidgetInfo> scanCustomWidgets()
{
    std::vector<std::string> paths;
    IO::FileManager::scanDirectory(CUSTOM_DIRECTORY, paths, ".zip");
    std::vector<WidgetInfo> infos;
    for (const std::string& path : paths) {
        const auto zip = openZip(path);
        // An archive that can't be opened is still listed, without styles. `getDescriptions` then
        // drops it, since its description can't be read either.
        infos.push_back({WidgetInfo::STORING_TYPE_ZIP, path, zip && zip->findEntry(STYLES_FILE) ? STYLES_URL : ""});
    }
    return infos;
}

} // namespace Widget
