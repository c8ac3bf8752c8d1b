#pragma once

#include "common/src/view/Clickable.h"

#include <vector>

/// Shares the input among several clients. The first that accepts a press holds the pointer, and alone sees its moves,
/// gestures and release; a key goes to the first that takes it. Main thread only.
class ClickableDispatcher : public Interactable {
public:
    using Client = vboost::shared_ptr<Clickable>;

    bool onPointerPressed(const Point& point) override;
    bool onPointerReleased(const Point& point) override;
    bool onPointerMoved(const Point& delta) override;
    bool onPointerCancelled(const Point& point) override;
    bool onKey(int key, const Point& point) override;
    bool onGestureEvent(const KDEventGestureVRL& gesture) override;
    [[nodiscard]] bool isPointerHeld() const override { return pointerHolder_ != nullptr; }
    bool checkIntersection(const Point& /*point*/) override { return true; }
    int getClickSoundEffect() override;

protected:
    /// With `passToLastClient`, a pointer that its holder gives up is offered to the last client as a new press.
    explicit ClickableDispatcher(bool passToLastClient) : passToLastClient_(passToLastClient) {}

    /// The clients of the moment, the first to be asked first.
    virtual std::vector<Client> getClickableClientsList() = 0;

    /// Forgets the holder without telling it.
    void dropPointer() { pointerHolder_.reset(); }

private:
    bool offerPress(const Client& client);
    bool passPointerOn();

    Client pointerHolder_;
    bool passToLastClient_;
    Point pointerPosition_{}; ///< The last press plus every move since.
};
