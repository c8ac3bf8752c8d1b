/*
 * Supplies a delegate that reads no metadata, along with a style cache of two levels and the
 * address of a style request. Lookups try memory before files, and saving fills both. The file
 * cache is handed this object as a delegate through `shared_from_this`, so an instance must be
 * owned by a shared pointer.
 */
#include "common/ext/orvik/vmapsml/VMapsMLEmptyDelegate.h"

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"
#include "pal/core/Text.h"

#include <chrono>

namespace Orvik {
namespace {

// `clearFileCache` passes the bare count, so the unit must stay seconds: 30 days give 2592000.
constexpr std::chrono::seconds FILE_CACHE_AGE = std::chrono::days(30);
// The query is opened here already, so further parameters are joined with `&`.
constexpr const char* STYLE_URL = VORLAT_STYLE_SERVER "/style?gzip";

} // namespace

VMapsMLMetaData::SharedPtr VMapsMLEmptyDelegate::createMetaDataWithTag(const TiXmlElement*,
                                                                       const VMapsMLStyles::SharedPtr&,
                                                                       const VMapsMLErrorCollector::SharedPtr&,
                                                                       bool* handled)
{
    *handled = false;
    return nullptr;
}

VMapsMLStyle::SharedPtr VMapsMLEmptyDelegate::getCachedStyle(const std::string& name, bool memoryOnly)
{
    VMapsMLStyle::SharedPtr style = memCache().getCachedStyle(name);
    // The condition is `style || memoryOnly`, so a miss in memory returns null without touching
    // the files when `memoryOnly` is set.
    return style || memoryOnly ? style : fileCache_.getCachedStyle(name, shared_from_this());
}

void VMapsMLEmptyDelegate::saveToCache(const VMapsMLStyle::SharedPtr& style)
{
    memCache().saveToCache(style);
    fileCache_.saveToCache(style, shared_from_this());
}

void VMapsMLEmptyDelegate::clearFileCache()
{
    fileCache_.clearCache(FILE_CACHE_AGE.count());
}

std::string VMapsMLEmptyDelegate::createStyleURL(const std::vector<std::string>& names, const std::string& uuid,
                                                 float scaleFactor)
{
    // `%g` drops trailing zeros: 2.0 is written as `2`, 1.5 as `1.5`.
    return Text::format("%s&uuid=%s&scalefactor=%g", STYLE_URL, uuid.c_str(), static_cast<double>(scaleFactor)) +
           VMapsMLStyleResolveService::namesParameter(names);
}

} // namespace Orvik
