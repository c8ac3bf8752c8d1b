#pragma once

#include <string>
#include <string_view>

namespace Util::UrlParser {

/// The path of an http or https URL, without the slashes that lead it or that stand just before its query.
std::string getPath(std::string_view url);

} // namespace Util::UrlParser
