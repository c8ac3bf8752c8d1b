#include "tests/support/offline/OfflineKit.h"

#include "common/src/io/Bytes.h"

#include <algorithm>
#include <random>

namespace Testing {

std::string serveArchive(const Service& service, std::string_view archive, const char* name)
{
    return service.url(Jni::call<std::string>(service.endpoint("service/offline/ArchiveEndpoint"), "put",
                                              "(Ljava/lang/String;[B)Ljava/lang/String;", name,
                                              Jni::newArray(kdGetJNIEnvVRL(), IO::asBytes(archive))));
}

std::string noise(std::size_t size)
{
    std::string bytes(size, '\0');
    std::generate(bytes.begin(), bytes.end(), std::mt19937(size));
    return bytes;
}

} // namespace Testing
