#pragma once

#include "tests/support/TemporaryFolder.h"

namespace Testing {

/// Gives a test that starts no Java VM its files: fresh "/data", "/tmp", "/removable" and "/shared" folders, and the
/// built resource package under "/res".
class ScratchMounts {
public:
    ScratchMounts();
    ~ScratchMounts();

    /// Where a virtual path, such as "/data/settings", lies.
    [[nodiscard]] std::filesystem::path realPath(std::string_view virtualPath) const;

    /// Makes these bytes the resource package; with an offset, one inside a larger file, as a phone ships it.
    void setResourcePackage(std::string_view bytes, size_t offset = 0);

private:
    TemporaryFolder folder_;
};

} // namespace Testing
