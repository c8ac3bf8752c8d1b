/*
 * Steers the service's offline endpoints through JNI and makes archive contents whose bytes are
 * repeatable from run to run.
 */
#include "tests/support/offline/OfflineKit.h"

#include "common/src/io/Bytes.h"

#include <algorithm>
#include <random>

namespace Testing {

std::string serveArchive(const Service& service, std::string_view archive, const char* name)
{
    // The endpoint answers with a string, which `service.url` turns into the address for the
    // caller.
    return service.url(Jni::call<std::string>(service.endpoint("service/offline/ArchiveEndpoint"), "put",
                                              "(Ljava/lang/String;[B)Ljava/lang/String;", name,
                                              Jni::newArray(kdGetJNIEnvVRL(), IO::asBytes(archive))));
}

void offerNoMaps(const Service& service)
{
    // Reflection creates a `MapPackage[0]`, since `offer` takes a typed array: an empty one, not
    // null.
    const auto none = Jni::callStatic<jobject>(Jni::findClass("java/lang/reflect/Array"), "newInstance",
                                               "(Ljava/lang/Class;I)Ljava/lang/Object;",
                                               Jni::findClass("service/offline/MapPackage"), jint{0});
    Jni::call(service.endpoint("service/offline/MapListEndpoint"), "offer", "([Lservice/offline/MapPackage;)V", none);
}

std::string noise(std::size_t size)
{
    std::string bytes(size, '\0');
    // The size is the seed, and each 32-bit result is cut to its low byte.
    std::generate(bytes.begin(), bytes.end(), std::mt19937(size));
    return bytes;
}

std::string withOneByteChanged(std::string bytes)
{
    // Flipping the lowest bit always gives a different byte; for 5 bytes it is the one at index 2.
    // Empty input makes `at` throw.
    bytes.at(bytes.size() / 2) ^= 1;
    return bytes;
}

} // namespace Testing
