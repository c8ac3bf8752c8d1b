/*
 * Gives tests scratch files on disk and runs the gzip command over them, inside a temporary folder
 * that is gone once the call returns.
 */
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing {

TemporaryFolder::TemporaryFolder()
{
    std::string name = std::filesystem::temp_directory_path() / "vorlat-XXXXXX";
    // Overwrites the six X's in place, so `name` is the real path only after success.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot create " + name);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The flush comes before the test, so that an error in writing buffered bytes is noticed too.
    if (!(std::ofstream(path, std::ios::binary) << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
}

std::string throughGzipTool(const std::string& option, std::string_view input)
{
    const TemporaryFolder folder;
    writeFile(folder.path() / "in", input);
    if (std::system(("cd " + folder.path().string() + " && gzip " + option + " <in >out").c_str()) != 0)
        throw std::runtime_error("gzip " + option + " failed");
    return readFile(folder.path() / "out");
}

std::string gzippedToSize(std::string_view text, std::size_t size)
{
    // Five bytes of text and a size of 12 give seven spaces; `size` must not be below the text's
    // length.
    return throughGzipTool("-9", std::string(text) + std::string(size - text.size(), ' '));
}

} // namespace Testing
