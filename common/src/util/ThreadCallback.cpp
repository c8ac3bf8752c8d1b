#include "common/src/util/ThreadCallback.h"

#include <memory>
#include <utility>

namespace Util {

ThreadCallback::ThreadCallback()
    : calls_(KD_EVENT_USER, this, [](const KDEvent& event) { Pal::payloadOf<Call>(event)(); })
{}

void ThreadCallback::asyncPerformIfDifferentThread(Call call)
{
    if (call && isOnBoundThread())
        call();
    else
        post(std::move(call));
}

void ThreadCallback::post(Call call)
{
    if (call)
        calls_.post(std::make_unique<Call>(std::move(call)));
}

} // namespace Util
