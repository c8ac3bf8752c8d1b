/*
 * Returns the source and build folders and the Java options, which come as one string separated by
 * '|'.
 */
#include "tests/support/Checkout.h"

#include "pal/core/Text.h"

namespace Testing {

std::filesystem::path sourceFolder()
{
    return SOURCE_FOLDER;
}

std::filesystem::path buildFolder()
{
    return BUILD_FOLDER;
}

std::vector<std::string> hostJavaOptions()
{
    const auto options = Text::split(JAVA_OPTIONS, '|');
    return {options.begin(), options.end()};
}

} // namespace Testing
