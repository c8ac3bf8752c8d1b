#include "common/src/util/UrlBuilder.h"

#include "pal/core/Text.h"

namespace {

std::string fixed(float value, int decimals = UrlBuilder::DEFAULT_PRECISION)
{
    return Text::format("%.*f", decimals, static_cast<double>(value));
}

std::string pairOf(float first, float second)
{
    return fixed(first) + ',' + fixed(second);
}

} // namespace

void UrlBuilder::addStringParam(std::string_view name, std::string_view value)
{
    addEmptyParam(name);
    params_.append(1, '=').append(value);
}

void UrlBuilder::addIntParam(std::string_view name, int64_t value)
{
    addStringParam(name, std::to_string(value));
}

void UrlBuilder::addUIntParam(std::string_view name, uint64_t value)
{
    addStringParam(name, std::to_string(value));
}

void UrlBuilder::addFloatParam(std::string_view name, float value, int decimals)
{
    addStringParam(name, fixed(value, decimals));
}

void UrlBuilder::addFloatPairParam(std::string_view name, float first, float second)
{
    addStringParam(name, pairOf(first, second));
}

void UrlBuilder::addIntPairParam(std::string_view name, int first, int second)
{
    addStringParam(name, std::to_string(first) + ',' + std::to_string(second));
}

void UrlBuilder::addEmptyParam(std::string_view name)
{
    addQuestionMarkOrAmpersand();
    params_ += name;
}

void UrlBuilder::addQuestionMarkOrAmpersand()
{
    params_ += hasParams_ ? '&' : '?';
    hasParams_ = true;
}

void UrlBuilder::clean(std::string hostPortAndPath)
{
    *this = UrlBuilder(std::move(hostPortAndPath));
}

std::string UrlBuilder::buildString() const
{
    std::string url = hostPortAndPath_;
    if (!additionPath_.empty()) {
        if (!url.ends_with('/'))
            url += '/';
        url.append(additionPath_, additionPath_.starts_with('/') ? 1 : 0);
    }
    return url + params_;
}

void GeoUrlBuilder::addLonLatPairParam(std::string_view name, float lon1, float lat1, float lon2, float lat2)
{
    addStringParam(name, pairOf(lon1, lat1) + '~' + pairOf(lon2, lat2));
}
