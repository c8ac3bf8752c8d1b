#pragma once

#include <span>

namespace Pal {

/// Posts to the calling thread the event that Java describes as its type followed by its values; missing values are 0.
/// Life-cycle events are delivered before this returns.
void postJavaEvent(std::span<const int> values);

} // namespace Pal
