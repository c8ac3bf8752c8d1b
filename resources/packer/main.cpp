#include "resources/packer/PackageWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

/// A larger file is split, so that a reader never inflates more than this at once.
constexpr uint32_t BLOCK_BYTES = 1 << 20;

std::set<std::filesystem::path> filesUnder(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(entry.path());
    }
    return files;
}

std::string contentOf(const std::filesystem::path& path)
{
    std::string content(std::filesystem::file_size(path), '\0');
    std::ifstream file(path, std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.read(content.data(), std::ssize(content));
    return content;
}

void pack(const std::filesystem::path& folder, const std::filesystem::path& packageFile)
{
    PackageWriter package;
    for (const std::filesystem::path& path : filesUnder(folder)) {
        const std::string name = path.lexically_relative(folder).generic_string();
        const std::string content = contentOf(path);
        const bool packedAlready = path.extension() == ".png";
        if (content.size() > BLOCK_BYTES)
            package.addSplit(name, content, BLOCK_BYTES);
        else
            package.add(name, content, packedAlready ? PackageWriter::Method::STORED : PackageWriter::Method::DEFLATED);
    }

    std::ofstream file(packageFile, std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file << package.finish();
    file.close();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: pack_resources FOLDER PACKAGE\n";
        return 2;
    }
    try {
        pack(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "pack_resources: " << error.what() << '\n';
        return 1;
    }
}
