/*
 * Gives camera tests a view with round numbers and helpers to move it, convert points and collect
 * events. A test places the camera with look or tilt, which also rebuild the transform, and then
 * compares ground and screen through groundAt and isDrawnAt. The listener is added at the end of
 * the set-up, so the codes recorded start with the test's own actions.
 */
#pragma once

#include "common/src/map/Camera.h"
#include "common/src/settings/Settings.h"
#include "common/src/view/Redraw.h"
#include "tests/support/HostTest.h"

#include <ostream>
#include <utility>

inline void PrintTo(const Vertex2i& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}

namespace Testing {

/// A 2D camera on 480 x 800 pixels at zoom 15, where a pixel is 256 world units.
class CameraFixture : public HostTest {
protected:
    static constexpr Vertex2i HOME{1'300'000'000, 670'000'000};
    // A tile of zoom 15 is 32768 units wide and covers 128 pixels, which gives 256. The value
    // doubles with each zoom level less.
    static constexpr int PIXEL = 256;
    static constexpr int FRAME_MS = 16;

    struct MapEvents : Maps::CameraListener {
        void onMapEvent(MapEvent event, int, int) override { codes.push_back(static_cast<int>(event)); }

        std::vector<int> codes;
    };

    CameraFixture()
    {
        settings.hd.set(false);
        camera.getFlipSwitch().switchTo(Switch::State::ON, true);
        camera.setSize(480, 800);
        look(HOME, 15);
        camera.getListeners().add(events_);
    }

    void look(const Vertex2i& position, float zoom, float azimuth = 0)
    {
        camera.setPosition(position);
        camera.setMainZoom(zoom);
        camera.setAzimuth(azimuth);
        camera.constructTransform();
    }

    void tilt()
    {
        camera.getFlipSwitch().switchTo(Switch::State::OFF, true);
        camera.constructTransform();
    }

    [[nodiscard]] Vertex2i groundAt(const Vertex2i& screen) const
    {
        Vertex2i world;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed conversion is
        // reported and the test goes on.
        EXPECT_TRUE(camera.screenToWorld(screen, world));
        return world;
    }

    [[nodiscard]] testing::AssertionResult isDrawnAt(const Vertex2i& world, const Vertex2i& screen,
                                                     float tolerance = 0.1F) const
    {
        Vertex2f actual;
        camera.worldToScreen2(world, actual);
        if (Math::length(actual - Math::toFloat(screen)) <= tolerance)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "drawn at " << actual.x << ", " << actual.y;
    }

    // Empties the record too, so the next call returns just what came after this one.
    std::vector<int> takeMapEvents() { return std::exchange(events_->codes, {}); }

    // Members are built in this order, so the settings exist before the camera that takes them and
    // outlive it.
    Redraw::RedrawManager redraws{[] {}};
    Settings settings;
    Camera camera{settings};

private:
    // The camera's listener list does not keep its entries alive, so the fixture has to own this
    // one.
    vboost::shared_ptr<MapEvents> events_ = vboost::make_shared<MapEvents>();
};

} // namespace Testing
