#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "pal/vboost/vboost.h"

#include <optional>
#include <string>
#include <vector>

/// Turns virtual paths and resource names into streams. Failure is an empty result. Any thread may call.
namespace IO::FileManager {

vboost::shared_ptr<InputStream> openInput(const std::string& path);

/// Creates the file and its directories, or empties it. The last reference closes it.
vboost::shared_ptr<OutputStream> openOutput(const std::string& path);

std::optional<Bytes> readFile(const std::string& path);

/// A file read to its end, told apart from a read that failed: a medium's error may pass, so such a file is worth
/// keeping for a later attempt, where one that ends early would be found the same again.
struct FileRead {
    enum class Outcome {
        UNOPENED,
        FAILED,
        ENDED_EARLY, ///< Before the size it had when opened, or too large to hold.
        WHOLE,
    };
    Outcome outcome = Outcome::UNOPENED;
    Bytes bytes; ///< Only when WHOLE.
};
FileRead readWholeFile(const std::string& path);

/// Writes `path` + ".tmp" and renames it to `path`. On any failure the earlier file stays, and the temporary one goes.
bool replaceFile(const std::string& path, ByteSpan content);

/// Whether a name from outside can be appended to a directory without leading out of it: it is not empty, and has
/// no zero byte and no ".." component.
bool staysInsideDirectory(std::string_view name);

/// Appends "directory/name" for each plain file whose name ends with the suffix, in no particular order.
void scanDirectory(const std::string& directory, std::vector<std::string>& paths, std::string_view suffix = {});

/// Reads the directory of the resource package. Calls nest; the last shutdown releases it.
void initResourceFileSystem();
void shutdownResourceFileSystem();

/// Opens an entry of the resource package, or the file of that name under "/data/" when there is one.
vboost::shared_ptr<InputStream> openInputRes(const std::string& name);

bool isResourceFile(std::string_view path);

} // namespace IO::FileManager
