/*
 * Opens, reads and replaces files, and finds resources either under "/data/" or in the
 * application's package. The package's directory is shared by all callers: a use count under a
 * mutex decides when it is loaded and released, and openInputRes() borrows it for a lookup. Each
 * resource opened from the package gets a package stream of its own, so readers share no file
 * position.
 */
#include "common/src/io/FileManager.h"

#include "common/src/io/FileStreams.h"
#include "common/src/io/ResourceFile.h"
#include "common/src/util/Logger.h"
#include "pal/core/Platform.h"

#include <mutex>

namespace IO::FileManager {
namespace {

constexpr size_t MAX_PATH_BYTES = 255;
constexpr std::string_view DATA_DIRECTORY = "/data/";

struct Package {
    std::mutex mutex;
    int useCount = 0;
    vboost::shared_ptr<const Resource::FileSystem> fileSystem;
};

Package package;

vboost::shared_ptr<InputStream> openPackage()
{
    return openInput("/res/" + std::string(kdGetStringVRL(KD_STRING_APP_ID_VRL)) + ".pak");
}

// Gives out a counted reference, not a bare pointer, so that a shutdown on another thread cannot
// free the directory during a lookup. It is null while no use is counted.
vboost::shared_ptr<const Resource::FileSystem> sharedFileSystem()
{
    const std::lock_guard lock(package.mutex);
    return package.fileSystem;
}

template <class Stream>
vboost::shared_ptr<Stream> open(const std::string& path)
{
    auto stream = vboost::make_shared<Stream>();
    return stream->init(path.c_str()) ? stream : nullptr;
}

bool writeWhole(const std::string& path, ByteSpan content)
{
    FileOutputStream file;
    if (!file.init(path.c_str()))
        return false;
    file.writeBytes(content);
    // Otherwise the rename may reach the medium first, and a power cut leave an empty file in place of the old one.
    file.sync();
    // Closed before the caller renames the file, and an earlier failed write or sync makes this
    // false too.
    return file.close();
}

} // namespace

vboost::shared_ptr<InputStream> openInput(const std::string& path)
{
    return open<FileInputStream>(path);
}

vboost::shared_ptr<OutputStream> openOutput(const std::string& path)
{
    return open<FileOutputStream>(path);
}

std::optional<Bytes> readFile(const std::string& path)
{
    FileInputStream file;
    return file.init(path.c_str()) ? file.readAll() : std::nullopt;
}

FileRead readWholeFile(const std::string& path)
{
    FileInputStream file;
    if (!file.init(path.c_str()))
        return {};
    std::optional<Bytes> bytes = file.readAll();
    // Tested before the bytes, so that a failing medium is reported as FAILED and not as a file
    // that ended early.
    if (file.hasReadError())
        return {FileRead::Outcome::FAILED};
    return bytes ? FileRead{FileRead::Outcome::WHOLE, std::move(*bytes)} : FileRead{FileRead::Outcome::ENDED_EARLY};
}

bool replaceFile(const std::string& path, ByteSpan content)
{
    const std::string temporary = path + ".tmp";
    if (writeWhole(temporary, content)) {
        Logger::log(Logger::LEVEL_INFO, "Renaming %s to %s", temporary.c_str(), path.c_str());
        if (kdRename(temporary.c_str(), path.c_str()) == 0)
            return true;
    }
    kdRemove(temporary.c_str());
    return false;
}

bool staysInsideDirectory(std::string_view name)
{
    // The added slashes let one search find ".." at the start, middle or end: "a/.." becomes
    // "/a/../" and is refused, while "a..b" passes. A zero byte is refused because it would end
    // the path early as a C string.
    return !name.empty() && name.find('\0') == std::string_view::npos &&
           ('/' + std::string(name) + '/').find("/../") == std::string::npos;
}

void scanDirectory(const std::string& directory, std::vector<std::string>& paths, std::string_view suffix)
{
    const KDDirPtr dir(kdOpenDir(directory.c_str()));
    if (!dir) {
        Logger::log(Logger::LEVEL_ERROR, "FileManager::scanDirectory()[could not open dir]");
        return;
    }
    while (const KDDirent* entry = kdReadDir(dir.get())) {
        std::string path = directory + '/' + entry->d_name;
        KDStat stat;
        // The suffix is compared first, which spares other entries the kdStat() call.
        if (path.ends_with(suffix) && kdStat(path.c_str(), &stat) == 0 && stat.isRegularFile())
            paths.push_back(std::move(path));
    }
}

void initResourceFileSystem()
{
    const std::lock_guard lock(package.mutex);
    if (package.useCount++ == 0)
        package.fileSystem = Resource::ResourceFile::createFileSystem(openPackage());
}

void shutdownResourceFileSystem()
{
    const std::lock_guard lock(package.mutex);
    // The test for zero ignores a surplus shutdown. A count of -1 would make the next init see a
    // nonzero count and load nothing.
    if (package.useCount > 0 && --package.useCount == 0)
        package.fileSystem.reset();
}

vboost::shared_ptr<InputStream> openInputRes(const std::string& name)
{
    if (!staysInsideDirectory(name))
        return {};
    // Only the override's path is cut to size: the package is asked for the whole name.
    const std::string overridePath = (std::string(DATA_DIRECTORY) + name).substr(0, MAX_PATH_BYTES);
    // Checked again because the cut can create a ".." component: "/data/" leaves 249 bytes for the
    // name, and a last component "..x" that loses its "x" there would lead outside. Such a name is
    // still looked up in the package.
    if (staysInsideDirectory(std::string_view(overridePath).substr(DATA_DIRECTORY.size()))) {
        if (vboost::shared_ptr<InputStream> file = openInput(overridePath))
            return file;
    }
    return Resource::ResourceFile::openInputStream(openPackage(), name, sharedFileSystem().get());
}

bool isResourceFile(std::string_view path)
{
    // The first character is skipped whatever it is, so "/res/a" is compared as "res/a". The test
    // for empty comes first because substr(1) throws on an empty view.
    return !path.empty() && path.substr(1).starts_with("res");
}

} // namespace IO::FileManager
