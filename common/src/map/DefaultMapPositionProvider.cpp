/*
 * Keeps one replaceable callback in a function-local static, created on first use, and calls it
 * afresh for each request for the default position.
 */
#include "common/src/map/DefaultMapPositionProvider.h"

#include <utility>

namespace {

DefaultMapPositionProvider::Source& currentSource()
{
    static DefaultMapPositionProvider::Source source;
    return source;
}

} // namespace

void DefaultMapPositionProvider::setSource(Source source)
{
    currentSource() = std::move(source);
}

DefaultMapPositionProvider::PositionAndZoom DefaultMapPositionProvider::getDefaultMapPositionAndZoom()
{
    return currentSource() ? currentSource()() : PositionAndZoom{};
}
