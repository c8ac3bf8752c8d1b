#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

std::filesystem::path sourceFolder();
std::filesystem::path buildFolder();

/// The options under which a Java VM finds the host's classes and libraries.
std::vector<std::string> hostJavaOptions();

} // namespace Testing
