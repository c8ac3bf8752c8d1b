#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyle.h"

/// The caches of resolved styles. None takes a lock, replaces what it holds or reports a failure: trouble is a miss.
namespace Orvik {

class VMapsMLStylesMemCache {
public:
    [[nodiscard]] VMapsMLStyle::SharedPtr getCachedStyle(const std::string& name) const
    {
        return valueOrEmpty(stylesByName_, name);
    }
    void saveToCache(const VMapsMLStyle::SharedPtr& style) { stylesByName_.emplace(style->getName(), style); }
    void clearCache() { stylesByName_.clear(); }

private:
    StylesMap stylesByName_;
};

/// One XML file for each style. All instances share one directory.
class VMapsMLStylesFileCache {
public:
    /// `name` as a file name that cannot lead out of the directory.
    static std::string encodString(const std::string& name);
    [[nodiscard]] std::string fileNameForStyleID(const std::string& name) const;

    /// Built anew from the file, with no parent linked.
    [[nodiscard]] VMapsMLStyle::SharedPtr getCachedStyle(const std::string& name,
                                                         const VMapsMLDelegate::SharedPtr& delegate) const;
    void saveToCache(const VMapsMLStyle::SharedPtr& style, const VMapsMLDelegate::SharedPtr& delegate) const;

    /// Removes the files that are older than the newest one by more than `ageSeconds`.
    void clearCache(int64_t ageSeconds) const;

private:
    std::string cacheDirectory_ = "/tmp/styles/";
};

} // namespace Orvik
