#include "fuzz/Fuzz.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <vector>

/// Runs an entry point on every file of a folder: its seeds, and the inputs that once found a fault.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(argv[1])) {
        std::puts(file.path().c_str());
        const std::string text = Testing::readFile(file);
        // An allocation of the exact size lets the sanitizer see a read past the end.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++count;
    }
    return count > 0 ? 0 : 1;
}
