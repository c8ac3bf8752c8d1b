/*
 * At each tick of a five-second timer, looks for the next sharp turn and zooms the map to suit it.
 * The tick averages the latest fixes and hands a task the route's points; the task walks ahead
 * from the point nearest the driver until the route has turned far enough. Its result is converted
 * to screen pixels, and the zoom is worked out and passed to the delegate level by level. Pausing
 * stops the timer and the search, while fixes go on being collected.
 */
#include "common/ext/orvik/routing/guidance/Rezoomer.h"

#include "common/ext/orvik/routing/model/Utils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/tasking/FunctionTask.h"
#include "pal/core/Log.h"

namespace Orvik::Routing {

namespace {

using namespace std::chrono_literals;

constexpr auto TICK_PERIOD = 5s;
// A touch holds off the ticks of the next ten seconds: with ticks 3, 8 and 13 seconds after it,
// the third is the first to search.
constexpr auto QUIET_AFTER_TOUCH = 10s;
constexpr size_t AVERAGED_FIXES = 3;

constexpr float SHORTEST_STEP_METRES = 2.5F;
constexpr size_t MOST_WINDOW_POINTS = 20;
constexpr double LONGEST_WINDOW_METRES = 50;

/// 40 degrees.
constexpr double SHARP_TURN_RADIANS = 0.6981317202250162;

/// Of the screen, kept free on each side when zooming in.
constexpr float MARGIN_SHARE = 0.1F;

/// A search that gets this far has found nothing sensible, and one level will do.
constexpr int STEP_LIMIT = 23;

// The change of direction at `b`. It is signed, so bends to opposite sides cancel out when summed.
double calcAngle(const LatLon& a, const LatLon& b, const LatLon& c)
{
    return Utils::signedAngle(Utils::LLtoLocal(a, b), Utils::LLtoLocal(b, c));
}

/// The last short stretch of a walk along the route, and how far that turns in all.
class TurnWindow {
public:
    explicit TurnWindow(const LatLon& first) : points_{first} {}

    [[nodiscard]] const LatLon& last() const { return points_.back(); }
    [[nodiscard]] bool turnsSharply() const { return std::abs(turn_) > SHARP_TURN_RADIANS; }

    void append(const LatLon& point, double metres)
    {
        // The angle is the one at the point that is last until now, so it has to be taken before
        // the new point is pushed. The first step has nothing to turn from.
        if (points_.size() >= 2)
            turn_ += angles_.emplace_back(calcAngle(points_[points_.size() - 2], last(), point));
        length_ += lengths_.emplace_back(metres);
        points_.push_back(point);
    }

    void trim()
    {
        // At least three points are held whenever the body runs, so there is an angle to drop
        // along with the first point and length. A single step longer than 50 metres therefore
        // stays.
        while (points_.size() > MOST_WINDOW_POINTS || (length_ > LONGEST_WINDOW_METRES && points_.size() > 2)) {
            length_ -= lengths_.front();
            turn_ -= angles_.front();
            points_.pop_front();
            lengths_.pop_front();
            angles_.pop_front();
        }
    }

private:
    // With n points, from two up, there are n - 1 lengths and n - 2 angles, and length_ and turn_
    // are the sums of those two queues.
    std::deque<LatLon> points_;
    std::deque<double> lengths_;
    std::deque<double> angles_;
    double length_ = 0;
    double turn_ = 0;
};

size_t findNearestPoint(std::span<const LatLon> points, const LatLon& position)
{
    size_t nearest = 0;
    float least = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        if (const float metres = Utils::metresBetween(points[i], position); metres < least) {
            least = metres;
            nearest = i;
        }
    }
    return nearest;
}

bool isOnScreen(const Vertex2f& point, const Vertex2f& size, const Vertex2f& margin = {})
{
    return point.x >= margin.x && point.x <= size.x - margin.x && point.y >= margin.y && point.y <= size.y - margin.y;
}

/// Where something at `offset` from the driver lands after `levels` of zoom, with the driver in the middle.
Vertex2f afterZoom(const Vertex2f& size, const Vertex2f& offset, int levels)
{
    return size / 2 + offset * std::ldexp(1.0F, levels);
}

int levelsIn(const Vertex2f& size, const Vertex2f& offset)
{
    // Tries one level more than it would return. On a screen of 400 by 800, an offset of (50,
    // -100) lands at (300, 200) after one level and at (400, 0) after two, outside the margins of
    // 40 and 80, so the result is 1.
    for (int levels = 0; levels < STEP_LIMIT; ++levels) {
        if (!isOnScreen(afterZoom(size, offset, levels + 1), size, size * MARGIN_SHARE))
            return levels;
    }
    // Reached when the offset is next to nothing, as with the driver at the manoeuvre.
    return 1;
}

int levelsOut(const Vertex2f& size, const Vertex2f& offset)
{
    // The first level that fits is the smallest change, and no margin is asked for. On a screen
    // 800 high, an offset of 900 upwards lands at -50 after one level and at 175 after two, so the
    // result is 2.
    for (int levels = 1; levels < STEP_LIMIT; ++levels) {
        if (isOnScreen(afterZoom(size, offset, -levels), size))
            return levels;
    }
    return 1;
}

} // namespace

SimpleRezoomer::SimpleRezoomer(Route::SharedPtr route, vboost::weak_ptr<RezoomerDelegate> delegate,
                               vboost::weak_ptr<RezoomerProvider> provider)
    : route_(std::move(route))
    , delegate_(std::move(delegate))
    , provider_(std::move(provider))
{
    Location::LocationManager::getInstance()->addLocationListener(this);
    startTimer();
}

SimpleRezoomer::~SimpleRezoomer()
{
    if (auto* manager = Location::LocationManager::existingInstance())
        manager->removeLocationListener(this);
}

void SimpleRezoomer::onPaused()
{
    kdLogFormatMessage("SimpleRezoomer::onPaused");
    stopTimer();
}

void SimpleRezoomer::onResumed()
{
    kdLogFormatMessage("SimpleRezoomer::onResumed");
    startTimer();
}

void SimpleRezoomer::startTimer()
{
    stopTimer();
    timer_.start(Util::Timer::PERIODIC, TICK_PERIOD);
}

void SimpleRezoomer::stopTimer()
{
    timer_.cancel();
    finder_.cancel();
}

void SimpleRezoomer::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& fix)
{
    recentFixes_.push_back({fix.latitude, fix.longitude});
    if (recentFixes_.size() > AVERAGED_FIXES)
        recentFixes_.pop_front();
}

// The mean of up to three recent fixes. There must be at least one to divide by; onTimerEvent()
// sees to that before a search starts, and the queue never empties again.
LatLon SimpleRezoomer::getDriverPosition() const
{
    LatLon sum;
    for (const LatLon& fix : recentFixes_)
        sum = {sum.lat + fix.lat, sum.lon + fix.lon};
    const auto count = static_cast<float>(recentFixes_.size());
    return {sum.lat / count, sum.lon / count};
}

void SimpleRezoomer::onTimerEvent()
{
    if (delegate_.expired() || provider_.expired()) {
        stopTimer();
        return;
    }
    if (recentFixes_.empty() || (lastTouchTime_ && Pal::monotonicNow() - *lastTouchTime_ < QUIET_AFTER_TOUCH))
        return;
    // getAllLLPoints() may have to build its cache, so it is called here and not in the task. The
    // task gets only a view of the points, and the captured route keeps them alive.
    auto find = [ownerOfPoints = route_, points = std::span(route_->getAllLLPoints()), position = getDriverPosition()] {
        return findImportantPoint(points, position);
    };
    finder_.cancel();
    finder_.submit(Tasking::makeTask(std::move(find), [this](std::optional<LatLon> point) {
        finder_.onFinished();
        if (point)
            checkConditionsAndNotifyDelegate(*point);
    }));
}

std::optional<LatLon> SimpleRezoomer::findImportantPoint(std::span<const LatLon> points, const LatLon& position)
{
    kdLogFormatMessage("SimpleRezoomer: ptsCount = %zu", points.size());
    if (points.empty())
        return std::nullopt;
    const size_t nearest = findNearestPoint(points, position);
    TurnWindow window(points[nearest]);
    for (const LatLon& point : points.subspan(nearest + 1)) {
        // Measured from the last point kept, so short steps add up: of points 1 metre apart on a
        // straight line, every third is taken. The repeated point at a joint is passed over too,
        // as it gives no direction.
        const float metres = Utils::metresBetween(window.last(), point);
        if (metres < SHORTEST_STEP_METRES)
            continue;
        window.append(point, metres);
        if (window.turnsSharply())
            return point;
        // A bend the other way may have been all that kept the sum small.
        window.trim();
        // Turns of -20, 25 and 20 degrees add up to 25; once the first is trimmed away, the other
        // two make 45, over the limit of 40.
        if (window.turnsSharply())
            return point;
    }
    return std::nullopt;
}

int SimpleRezoomer::calcZoomSteps(const Vertex2f& size, const Vertex2f& driver, const Vertex2f& manoeuvre)
{
    if (!isOnScreen(driver, size)) {
        kdLogFormatMessage("SimpleRezoomer - current location point out of screen");
        return 0;
    }
    if (isOnScreen(manoeuvre, size)) {
        const int levels = levelsIn(size, manoeuvre - driver);
        if (levels == 0)
            kdLogFormatMessage("SimpleRezoomer - maneuver point out of screen after zoom in");
        return levels;
    }
    // Pixels count downwards from the top, so a larger y is lower on the screen.
    if (manoeuvre.y > driver.y) {
        kdLogFormatMessage("SimpleRezoomer - maneuver point is below");
        return 0;
    }
    return -levelsOut(size, manoeuvre - driver);
}

void SimpleRezoomer::checkConditionsAndNotifyDelegate(const LatLon& point)
{
    const auto delegate = delegate_.lock();
    const auto provider = provider_.lock();
    if (!delegate || !provider) {
        stopTimer();
        return;
    }
    const Vertex2f size = provider->getScreenSize();
    const Vertex2f manoeuvre = provider->convertXYCoordinateToScreenCoordinate(CoordConversion::toXY(point));
    const Vertex2f driver = provider->convertXYCoordinateToScreenCoordinate(CoordConversion::toXY(getDriverPosition()));
    kdLogFormatMessage("SimpleRezoomer: maneuver = (%f, %f), current = (%f, %f)", double{manoeuvre.x},
                       double{manoeuvre.y}, double{driver.x}, double{driver.y});
    kdLogFormatMessage("SimpleRezoomer: size = (%f, %f)", double{size.x}, double{size.y});

    const auto self = shared_from_this();
    const int steps = calcZoomSteps(size, driver, manoeuvre);
    // One call for each level: -2 becomes two calls with false.
    for (int step = 0; step < std::abs(steps); ++step)
        delegate->onRouteShouldBeRezoomed(self, steps > 0);
}

} // namespace Orvik::Routing
