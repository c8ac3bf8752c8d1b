/*
 * Keeps the hosts and the strings of the start-up exchange behind one mutex and hands out copies
 * of them, so that no reader holds a reference to something a setter may replace. URLs are checked
 * and completed on the way in, which leaves getHost() a mere lookup.
 */
#include "common/src/network/StartupData.h"

#include "common/src/util/Logger.h"
#include "common/src/util/UrlCoder.h"
#include "pal/device/Device.h"

#include <algorithm>

namespace Startup {

namespace {

constexpr std::size_t MAX_LANG_BYTES = 255;

/// A URL is the start of a request line: a space or a line break in it would write lines and headers of its own.
bool fitsARequestLine(const std::string& url)
{
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, since bytes from 0x80 up would be negative in a signed char and
        // count as below the space.
        return byte <= ' ' || byte == 0x7f;
    });
}

} // namespace

StartupData::StartupData() : lang_((kdLocaleGetLangVRL() + '-' + kdLocaleGetRegionVRL()).substr(0, MAX_LANG_BYTES)) {}

std::string StartupData::getHost(const std::string& type) const
{
    const std::lock_guard lock(mutex_);
    auto found = hosts_.find(type);
    if (found == hosts_.end())
        found = hosts_.find(HOST_DEFAULT);
    return found == hosts_.end() ? std::string() : found->second;
}

void StartupData::setHost(const std::string& type, std::string url)
{
    if (!fitsARequestLine(url)) {
        Logger::log(Logger::LEVEL_WARNING,
                    "StartupData::setHost()[refused a host of type %s that holds a space or a control character]",
                    type.c_str());
        return;
    }
    // An empty URL is stored as it is, and its type then yields an empty string and not the
    // default host.
    if (!url.empty() && url.back() != '/')
        url += '/';
    const std::lock_guard lock(mutex_);
    hosts_[type] = std::move(url);
}

std::string StartupData::getEncodedUuid() const
{
    return Util::UrlCoder::urlEncodeString(getUuid());
}

std::string StartupData::get(const std::string& field) const
{
    // The caller passes a reference to a member without reading it; the copy is made here, before
    // the lock is let go.
    const std::lock_guard lock(mutex_);
    return field;
}

void StartupData::set(std::string& field, std::string value)
{
    const std::lock_guard lock(mutex_);
    field = std::move(value);
}

} // namespace Startup
