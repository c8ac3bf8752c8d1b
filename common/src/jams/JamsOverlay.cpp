/*
 * Keeps jams and a change stamp per drawing zoom under one mutex. Readers copy the level and then
 * work without the lock, as their shared pointer keeps the jams alive.
 */
#include "common/src/jams/JamsOverlay.h"

namespace Overlay {

void JamsOverlay::setJams(vboost::shared_ptr<const JamsData> jams, int zoom)
{
    // On a large screen zoom 0 gives -1, which wraps to a huge index and fails the range check.
    const auto index = static_cast<size_t>(JamsData::drawingZoomOf(zoom));
    const std::lock_guard lock(mutex_);
    if (index < levels_.size() && levels_[index].jams != jams) {
        // The swap leaves the old jams in the parameter, which outlives the lock, so they are
        // released outside it.
        levels_[index].jams.swap(jams);
        ++levels_[index].stamp;
    }
}

int64_t JamsOverlay::getTileLastUpdate(unsigned x, unsigned y, unsigned zoom) const
{
    const JamsLevel level = copyOfLevel(zoom);
    return level.jams && level.jams->hasTile(tileAt(x, y)) ? level.stamp : NOTHING_TO_DRAW;
}

bool JamsOverlay::drawTile(unsigned x, unsigned y, unsigned zoom, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                           Context& context) const
{
    const JamsLevel level = copyOfLevel(zoom);
    return level.jams && level.jams->drawTile(tileAt(x, y), topLeft, bottomRight, context, night_);
}

JamsOverlay::JamsLevel JamsOverlay::copyOfLevel(unsigned zoom) const
{
    const std::lock_guard lock(mutex_);
    return zoom < levels_.size() ? levels_[zoom] : JamsLevel{};
}

} // namespace Overlay
