/*
 * Takes one zoom's jams through a cycle: createRequest shows a remembered match and asks the
 * server, onJamsReady stores the packed reply, createLoadTask moves it into a task, and
 * onJamsDecoded shows and remembers the result. The pointer in jams_ is also handed to the overlay
 * by show, so the two change together. Only decode runs on the worker, on bytes and a JamsData
 * that the level has not yet shown.
 */
#include "common/src/jams/JamsLevel.h"

#include "common/src/io/Gzip.h"
#include "common/src/jams/JamsOverlay.h"
#include "common/src/jams/JamsRequest.h"
#include "common/src/jams/JamsStyles.h"
#include "common/src/settings/Settings.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/util/Logger.h"

namespace Maps {

namespace {

constexpr size_t MAX_REMEMBERED = 10;
constexpr std::chrono::milliseconds REDRAW_AFTER_PERIOD{100};

/// On the worker. Empty when the reply is of no use.
vboost::shared_ptr<JamsData> decode(const IO::Bytes& reply, vboost::shared_ptr<JamsData> jams)
{
    IO::ByteArrayInputStream packed(reply);
    IO::Zip::GzipInputStream stream(&packed, Network::Requests::JamsRequest::REPLY_CAP);
    if (jams->initFromStream(&stream))
        return jams;
    Logger::log(Logger::LEVEL_WARNING, "Could not init jams");
    return {};
}

} // namespace

JamsLevel::JamsLevel(int zoom, const Settings& settings, const JamsStyles& styles, Overlay::JamsOverlay& overlay)
    : ZoomLevel(zoom)
    , settings_(settings)
    , styles_(styles)
    , overlay_(overlay)
{}

vboost::shared_ptr<Network::NetworkTask> JamsLevel::createRequest(const Orvik::ArealManager::Area& view)
{
    if (JamsPtr remembered = getFromCache(view))
        show(std::move(remembered));
    return vboost::make_shared<Network::Requests::JamsRequest>(getArea().min, getArea().max, zoom_, settings_.hd.get(),
                                                               styles_, vboost::bind<&JamsLevel::onJamsReady>(this));
}

JamsLevel::JamsPtr JamsLevel::getJamsWithin(std::chrono::seconds Jams::Periods::*period) const
{
    return jams_ && wasLoadedWithin(jams_->getPeriods().*period) ? jams_ : JamsPtr();
}

Tasking::Task::SharedPtr JamsLevel::createLoadTask()
{
    // Built before the task starts, so the worker reads neither the settings nor the styles
    // object. The exchange leaves reply_ empty and gives the bytes to the task, so a later reply
    // cannot change them during decoding.
    auto jams = vboost::make_shared<JamsData>(getArea().centre(), zoom_, settings_.hd.get(), styles_.getTable());
    return Tasking::makeTask([reply = std::exchange(reply_, {}), jams] { return decode(reply, jams); },
                             [this](const vboost::shared_ptr<JamsData>& decoded) { onJamsDecoded(decoded); });
}

std::chrono::seconds JamsLevel::getExpirationTimeSeconds() const
{
    return jams_ ? jams_->getPeriods().expiration : std::chrono::seconds();
}

void JamsLevel::onJamsReady(std::optional<IO::Bytes> body)
{
    // Stored before completion is reported, because createLoadTask takes its input from reply_.
    if (body)
        reply_ = std::move(*body);
    onRequestCompleted(body.has_value());
}

void JamsLevel::onJamsDecoded(const vboost::shared_ptr<JamsData>& jams)
{
    // A failed decode passes null, which also clears any remembered jams that createRequest had
    // put up.
    show(jams && jams->initFromMainThread() ? jams : nullptr);
    if (jams_) {
        pushToCache(jams_);
        scheduleRedraws(jams_->getPeriods());
    }
    onLoadCompleted(jams_ != nullptr);
    Redraw::RedrawManager::notifyRedraw();
}

void JamsLevel::show(JamsPtr jams)
{
    jams_ = std::move(jams);
    overlay_.setJams(jams_, zoom_);
}

JamsLevel::JamsPtr JamsLevel::getFromCache(const Orvik::ArealManager::Area& view) const
{
    // Searches from the back, so the newest match wins. Only the centre must lie in the view, so a
    // match may cover just part of it.
    const auto found =
        std::find_if(cache_.rbegin(), cache_.rend(), [&view, now = Pal::monotonicNow()](const Remembered& entry) {
            return entry.shownUntil > now && view.contains(entry.jams->getPosition());
        });
    return found == cache_.rend() ? JamsPtr() : found->jams;
}

void JamsLevel::pushToCache(const JamsPtr& jams)
{
    const Pal::Nanoseconds now = Pal::monotonicNow();
    cache_.push_back({.shownUntil = now + jams->getPeriods().displayLifetime, .jams = jams});
    // Running after the push, this also drops new jams whose lifetime is zero or less. Each call
    // adds one entry, so a single removal, from 11 to 10, restores the limit.
    std::erase_if(cache_, [now](const Remembered& entry) { return entry.shownUntil <= now; });
    if (cache_.size() > MAX_REMEMBERED)
        cache_.erase(cache_.begin());
}

void JamsLevel::scheduleRedraws(const Jams::Periods& periods)
{
    auto redraw = redraws_.begin();
    // Each period refills its own slot, replacing the timer set for earlier jams, so this list
    // must not outgrow redraws_.
    for (const std::chrono::seconds period : {periods.expiration, periods.displayLifetime, periods.informerLifetime})
        (redraw++)->emplace(std::max(period, std::chrono::seconds()), REDRAW_AFTER_PERIOD);
}

} // namespace Maps
