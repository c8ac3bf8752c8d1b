#pragma once

#include "common/src/app/MapController.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/app/WayvexView.h"
#include "pal/jni/Jni.h"

// Bodies of exports. Java may call at any time, so each gives the zero value while what it needs is not there.

template <class Body>
auto withApp(Body&& body)
{
    using Result = std::invoke_result_t<Body, WayvexApp&>;
    return Jni::guarded([&] { return WayvexApp::get() ? body(*WayvexApp::get()) : Result(); });
}

/// The map is held across the body, because a callback into Java may close it.
template <class Body>
auto withMap(Body&& body)
{
    using Result = std::invoke_result_t<Body, Maps::MapController&>;
    const auto map = WayvexView::map;
    return Jni::guarded([&] { return map ? body(*map) : Result(); });
}

/// For a body that starts an animation, whose time has to count from now and not from the last frame.
template <class Body>
void animateMap(Body&& body)
{
    withMap([&](Maps::MapController& map) {
        if (WayvexView* view = WayvexApp::getView())
            view->performUpdate();
        body(map);
    });
}
