/*
 * Keeps styles as XML files, one for each name. Saving writes a file only if none exists for the
 * name, loading parses it back through VMapsMLStyle::createWithTag, and clearing removes files by
 * their modification time. Reading and saving find a file through the same escaped name, so a
 * change to the escaping orphans what is already stored.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleCaches.h"

#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/FileStatus.h"
#include "pal/core/Text.h"

#include <algorithm>

namespace Orvik {
namespace {

bool needsEscape(unsigned char byte)
{
    // '%' is escaped as well, so different names cannot meet in one file: "a/b" becomes "a%2Fb",
    // whereas a style really named "a%2Fb" becomes "a%252Fb".
    constexpr std::string_view RESERVED = R"(%'*/:?\|)";
    return byte < ' ' || byte >= '~' || RESERVED.find(static_cast<char>(byte)) != std::string_view::npos;
}

void removeFile(const std::string& path)
{
    if (kdRemove(path.c_str()) != 0)
        kdRemove(path.c_str());
}

KDFilePtr createFile(const std::string& path)
{
    KDFilePtr file(kdFopen(path.c_str(), "w"));
    // Directories are made only after a first open has failed, which spares the usual save that
    // work.
    if (!file && kdMkdirAllVRL(path.c_str()) == 0)
        file.reset(kdFopen(path.c_str(), "w"));
    return file;
}

/// Nothing when there is no such file, or it is no regular file, whose opening could wait for a writer. One that
/// cannot be read whole is removed.
std::optional<IO::Bytes> readCacheFile(const std::string& path)
{
    const std::optional<KDStat> status = IO::statOf(path);
    const auto stream = status && status->isRegularFile() ? IO::FileManager::openInput(path) : nullptr;
    if (!stream)
        return std::nullopt;
    std::optional<IO::Bytes> content = stream->readAll();
    if (!content)
        removeFile(path);
    return content;
}

} // namespace

std::string VMapsMLStylesFileCache::encodString(const std::string& name)
{
    // These two consist of permitted characters but name directories, so they are escaped in full:
    // ".." becomes "%2E%2E".
    const bool namesDirectory = name == "." || name == "..";
    std::string encoded;
    for (const unsigned char byte : IO::asBytes(name)) {
        if (namesDirectory || needsEscape(byte))
            encoded += Text::format("%%%02X", byte);
        else
            encoded += static_cast<char>(byte);
    }
    return encoded;
}

std::string VMapsMLStylesFileCache::fileNameForStyleID(const std::string& name) const
{
    return cacheDirectory_ + encodString(name);
}

VMapsMLStyle::SharedPtr VMapsMLStylesFileCache::getCachedStyle(const std::string& name,
                                                               const VMapsMLDelegate::SharedPtr& delegate) const
{
    const std::optional<IO::Bytes> content = readCacheFile(fileNameForStyleID(name));
    TiXmlDocument document;
    if (!content || !Util::XmlUtils::load(IO::asText(*content), document))
        return nullptr;
    // The collector is a fresh one, so errors in a stored file do not reach the caller's.
    return VMapsMLStyle::createWithTag(document.FirstChildElement(REPR_STYLE), delegate,
                                       vboost::make_shared<VMapsMLErrorCollector>());
}

void VMapsMLStylesFileCache::saveToCache(const VMapsMLStyle::SharedPtr& style,
                                         const VMapsMLDelegate::SharedPtr& delegate) const
{
    const std::string path = fileNameForStyleID(style->getName());
    if (const std::optional<KDStat> existing = IO::statOf(path)) {
        // Changes nothing but, where the platform does so, the time by which clearCache goes.
        kdTruncate(path.c_str(), existing->size);
        return;
    }

    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    const std::string text = printDocument(REPR_STYLE, *style, Util::XmlUtils::Layout::COMPACT, delegate, errors);
    // A style that could not be written out without errors gets no file.
    KDFilePtr file = errors->hasError() ? nullptr : createFile(path);
    if (!file)
        return;
    const size_t sizeWithTerminator = text.size() + 1;
    const bool isWritten = kdFwrite(text.c_str(), 1, sizeWithTerminator, file.get()) == sizeWithTerminator;
    // Buffered data may fail to reach the disk only on closing, so that result counts too. A
    // broken file must go, since later saves would find it and leave it as it is.
    if (kdFclose(file.release()) != 0 || !isWritten)
        removeFile(path);
}

void VMapsMLStylesFileCache::clearCache(int64_t ageSeconds) const
{
    const KDDirPtr directory(kdOpenDir(cacheDirectory_.c_str()));
    if (!directory)
        return;

    // Times are gathered first because the newest must be known before any file can be judged. It
    // also avoids removing entries while the directory is being read.
    std::vector<std::pair<std::string, int64_t>> modificationTimes;
    int64_t newest = 0;
    while (const KDDirent* entry = kdReadDir(directory.get())) {
        const std::string path = cacheDirectory_ + entry->d_name;
        if (const std::optional<KDStat> status = IO::statOf(path); status && !status->isDirectory()) {
            modificationTimes.emplace_back(path, status->modificationTime);
            newest = std::max(newest, status->modificationTime);
        }
    }
    for (const auto& [path, time] : modificationTimes) {
        // Age is measured against the newest file, not the clock. With times 100, 700 and 1000 and
        // a limit of 500, only the first goes, as 1000 - 100 is 900.
        if (newest - time > ageSeconds)
            removeFile(path);
    }
}

} // namespace Orvik
