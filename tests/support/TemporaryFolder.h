#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

/// A fresh folder with a short path, removed with all that it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Empty for a missing file.
std::string readFile(const std::filesystem::path& path);

/// Creates the folders on the way.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

/// What the gzip tool makes of the input with the option, such as "-9" or "-d"; throws when it fails.
std::string throughGzipTool(const std::string& option, std::string_view input);

/// The text and then spaces, `size` bytes in all, packed by `gzip -9`: a reply that unpacks to exactly that size.
std::string gzippedToSize(std::string_view text, std::size_t size);

} // namespace Testing
