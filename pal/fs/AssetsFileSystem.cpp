#include "pal/fs/AssetsFileSystem.h"

#include "pal/fs/PosixFiles.h"

#include <algorithm>

namespace {

/// The part of the package file that one asset takes.
class PartFile final : public ForwardingFile {
public:
    PartFile(std::unique_ptr<KDFile> package, AssetsFileSystem::Extent extent)
        : ForwardingFile(std::move(package))
        , extent_(extent)
    {
        ForwardingFile::fSeek(extent_.offset, KD_SEEK_SET);
    }

    size_t fRead(void* buffer, size_t size, size_t count) override
    {
        return size == 0 ? 0 : ForwardingFile::fRead(buffer, size, std::min(count, bytesLeft() / size));
    }

    int fGetc() override { return bytesLeft() == 0 ? -1 : ForwardingFile::fGetc(); }

    char* fGets(char* buffer, size_t size) override
    {
        const size_t left = bytesLeft();
        return left == 0 ? nullptr : ForwardingFile::fGets(buffer, std::min(size, left + 1));
    }

    int fEOF() override { return fTell() >= extent_.length ? 1 : ForwardingFile::fEOF(); }
    int64_t fTell() override { return ForwardingFile::fTell() - extent_.offset; }

    int fSeek(int64_t offset, KDfileSeekOrigin origin) override
    {
        if (origin == KD_SEEK_CUR)
            return ForwardingFile::fSeek(offset, origin);
        const int64_t base = extent_.offset + (origin == KD_SEEK_END ? extent_.length : 0);
        if ((origin != KD_SEEK_SET && origin != KD_SEEK_END) || offset > INT64_MAX - base) {
            kdSetError(KD_EINVAL);
            return -1;
        }
        return ForwardingFile::fSeek(base + offset, KD_SEEK_SET);
    }

private:
    size_t bytesLeft()
    {
        const int64_t position = fTell();
        return position < 0 || position > extent_.length ? 0 : static_cast<size_t>(extent_.length - position);
    }

    AssetsFileSystem::Extent extent_;
};

bool onlyReads(std::string_view mode)
{
    return mode.starts_with('r') && mode.find('+') == std::string_view::npos && !mode.starts_with("rwb");
}

} // namespace

AssetsFileSystem::AssetsFileSystem(std::string packageFile, Locator locate)
    : POSIXFileSystem(std::move(packageFile))
    , locate_(std::move(locate))
{}

std::unique_ptr<KDFile> AssetsFileSystem::fsOpenFile(const std::string& path, const char* mode)
{
    if (!mode || !onlyReads(mode)) {
        kdSetError(KD_EACCES);
        return nullptr;
    }
    std::unique_ptr<KDFile> package = palOpenBufferedFile(getRealPath(""), "rb");
    if (!package)
        return nullptr;

    // A path that does not fit beside the package's is missing, as on the other mounts.
    const std::string real = getRealPath(path);
    const std::string name = real.substr(real.rfind('/') + 1);
    const std::optional<Extent> extent = name.empty() ? std::nullopt : locate_(name);
    if (!extent || extent->offset < 0 || extent->length < 0) {
        kdSetError(KD_ENOENT);
        return nullptr;
    }
    return std::make_unique<PartFile>(std::move(package), *extent);
}
