#include "common/src/view/ClickableDispatcher.h"

#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <utility>

bool ClickableDispatcher::onPointerPressed(const Point& point)
{
    pointerPosition_ = point;
    const std::vector<Client> clients = getClickableClientsList();
    return std::any_of(clients.begin(), clients.end(), [this](const Client& client) { return offerPress(client); });
}

bool ClickableDispatcher::onPointerReleased(const Point& point)
{
    const Client holder = std::exchange(pointerHolder_, {});
    return holder && holder->onPointerReleased(point);
}

bool ClickableDispatcher::onPointerCancelled(const Point& point)
{
    const Client holder = std::exchange(pointerHolder_, {});
    return holder && holder->onPointerCancelled(point);
}

bool ClickableDispatcher::onPointerMoved(const Point& delta)
{
    const Client holder = pointerHolder_;
    if (!holder)
        return false;
    pointerPosition_ = {Pal::wrappingAdd(pointerPosition_.x, delta.x), Pal::wrappingAdd(pointerPosition_.y, delta.y)};
    const bool taken = holder->onPointerMoved(delta);
    return (!holder->isPointerHeld() && passPointerOn()) || taken;
}

bool ClickableDispatcher::onGestureEvent(const KDEventGestureVRL& gesture)
{
    Client holder = pointerHolder_;
    if (!holder)
        return false;
    bool taken = holder->onGestureEvent(gesture);
    if (!holder->isPointerHeld() && passPointerOn()) {
        holder = pointerHolder_;
        taken = holder->onGestureEvent(gesture);
        if (!holder->isPointerHeld())
            dropPointer();
    }
    return taken;
}

bool ClickableDispatcher::onKey(int key, const Point& point)
{
    const std::vector<Client> clients = getClickableClientsList();
    return std::any_of(clients.begin(), clients.end(), [&](const Client& client) { return client->onKey(key, point); });
}

int ClickableDispatcher::getClickSoundEffect()
{
    return pointerHolder_ ? pointerHolder_->getClickSoundEffect() : NO_SOUND;
}

bool ClickableDispatcher::offerPress(const Client& client)
{
    if (!client->checkIntersection(pointerPosition_) || !client->onPointerPressed(pointerPosition_))
        return false;
    pointerHolder_ = client;
    return true;
}

bool ClickableDispatcher::passPointerOn()
{
    dropPointer();
    if (!passToLastClient_)
        return false;
    const std::vector<Client> clients = getClickableClientsList();
    return !clients.empty() && offerPress(clients.back());
}
