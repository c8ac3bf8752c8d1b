/*
 * Cuts the path out of a URL by narrowing a view step by step and copying what is left.
 */
#include "pal/http/UrlParser.h"

namespace Util::UrlParser {

std::string getPath(std::string_view url)
{
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return {};
    url.remove_prefix(url.find("//") + 2);
    const std::size_t start = url.find_first_not_of('/', url.find('/'));
    if (start == std::string_view::npos)
        return {};
    url.remove_prefix(start);

    // After the scheme, host//a/b/?q gives a/b, while host/a/ has no query and gives a/.
    if (const std::size_t query = url.find('?'); query != std::string_view::npos) {
        url = url.substr(0, query);
        while (url.ends_with('/'))
            url.remove_suffix(1);
    }
    return std::string(url);
}

} // namespace Util::UrlParser
