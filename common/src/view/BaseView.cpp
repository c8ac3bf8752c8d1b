#include "common/src/view/BaseView.h"

#include "common/src/render/ResourceManager.h"
#include "common/src/util/Logger.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Event.h"
#include "pal/core/Graphics.h"

#include <algorithm>

namespace {

KDEventGestureVRL::Point gesturePoint(int x, int y)
{
    return {Pal::saturate<std::int16_t>(x), Pal::saturate<std::int16_t>(y)};
}

} // namespace

BaseView::BaseView() = default;
BaseView::~BaseView() = default;

bool BaseView::init()
{
    resourceManager_ = std::make_unique<Render::ResourceManager>();
    updateSize(true);
    performUpdate();
    viewPaused_ = true;
    Lifecycle::PauseResumeHandler::getInstance()->addListener(weak_from_this());
    return true;
}

void BaseView::shutdown()
{
    Lifecycle::PauseResumeHandler::getInstance()->removeListener(this);
    if (resourceManager_)
        resourceManager_->releaseAll();
    resourceManager_.reset();
}

bool BaseView::onViewPaused()
{
    if (viewPaused_)
        return false;
    viewPaused_ = true;
    Redraw::RedrawManager::pause();
    return true;
}

bool BaseView::onViewResumed()
{
    if (!viewPaused_)
        return false;
    Redraw::RedrawManager::resume();
    Redraw::RedrawManager::notifyRedraw();
    viewPaused_ = false;
    performUpdate();
    return true;
}

void BaseView::onKey(int key, int /*x*/, int /*y*/)
{
    if (key == KEY_BACK)
        requestJobStop();
}

void BaseView::requestJobStop()
{
    kdPostEvent(Pal::createEvent(KD_EVENT_STOP_JOB_REQUIRED_VRL));
}

void BaseView::handleUpdate()
{
    const Pal::Nanoseconds now = Pal::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastUpdateTime_);
    updateSize(true);
    update(std::max(Pal::saturate(elapsed.count()), 0));
    kdGFXRequestRedraw();
    lastUpdateTime_ = now;
}

void BaseView::handleEvent(const KDEvent& event)
{
    switch (event.type) {
    case KD_EVENT_MEMORY_WARNING_VRL:
        onMemoryWarning();
        break;
    case KD_EVENT_CONTEXT_LOST_VRL:
        onContextLost();
        break;
    case KD_EVENT_VIEW_PAUSED_VRL:
        onViewPaused();
        break;
    case KD_EVENT_VIEW_RESUMED_VRL:
        onViewResumed();
        break;
    case KD_EVENT_ORIENTATION:
        reportViewActivity();
        break;
    default:
        break;
    }
}

void BaseView::reportViewActivity()
{
    Redraw::RedrawManager::notifyRedraw();
}

void BaseView::updateSize(bool notify)
{
    const int oldWidth = width_;
    const int oldHeight = height_;
    kdGFXQueryMainContextVRL(KD_GFX_WIDTH_VRL, &width_);
    kdGFXQueryMainContextVRL(KD_GFX_HEIGHT_VRL, &height_);
    if (notify && width_ > 0 && height_ > 0 && (width_ != oldWidth || height_ != oldHeight)) {
        Logger::log(Logger::LEVEL_INFO, "Size: %ix%i", width_, height_);
        onSizeChanged();
    }
}

void BaseView::emulateFling(int x, int y, int vx, int vy)
{
    emulateGesture(x, y, {.kind = KD_GESTURE_FLING_VRL, .fling = gesturePoint(vx, vy)});
}

void BaseView::emulateRotation(int x, int y, float angle)
{
    emulateGesture(x, y, {.kind = KD_GESTURE_ROTATION_VRL, .rotation = {gesturePoint(x, y), angle, 0}});
}

void BaseView::emulateLongTap(int x, int y)
{
    emulateGesture(x, y, {.kind = KD_GESTURE_LONG_TAP_VRL, .tap = gesturePoint(x, y)});
}

void BaseView::emulateGesture(int x, int y, const KDEventGestureVRL& gesture)
{
    onPointerPressed(x, y);
    KDEvent* event = Pal::createEvent(KD_EVENT_GESTURE_VRL);
    event->data.gesture = gesture;
    kdPostEvent(event);
    kdPumpEvents();
    onPointerReleased(x, y);
}
