// Tells the window that its X window is gone, however that came about: the window manager's close request reaches
// Java, but a window destroyed by another client, or by a window manager that crashes, is not reported to it.

#include <X11/Xlib.h>
#include <jawt.h>
#include <jawt_md.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace {

struct Watch {
    Display* display;
    ::Window window;
};

/// The X window behind a displayable AWT window, as Java's own connection knows it.
std::optional<::Window> xWindowOf(JNIEnv* env, jobject frame)
{
    JAWT awt{};
    awt.version = JAWT_VERSION_9;
    if (JAWT_GetAWT(env, &awt) == JNI_FALSE)
        return std::nullopt;
    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, frame);
    if (surface == nullptr)
        return std::nullopt;
    std::optional<::Window> window;
    if ((surface->Lock(surface) & JAWT_LOCK_ERROR) == 0) {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            window = static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo)->drawable;
            surface->FreeDrawingSurfaceInfo(info);
        }
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    return window;
}

} // namespace

/// Starts watching the frame's X window, on a connection of its own so that Java's event loop is left alone. Once
/// this returns, a destruction of the window is heard, however soon it comes. Gives 0 where the window cannot be
/// watched.
extern "C" JNIEXPORT jlong JNICALL Java_desktop_WindowWatch_watch(JNIEnv* env, jclass, jobject frame)
{
    const std::optional<::Window> window = xWindowOf(env, frame);
    if (!window)
        return 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    XSelectInput(display, *window, StructureNotifyMask);
    XSync(display, False);
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(new Watch{display, *window}));
}

/// Blocks until the watched window is destroyed, and ends the watch.
extern "C" JNIEXPORT void JNICALL Java_desktop_WindowWatch_awaitDestroyed(JNIEnv*, jclass, jlong handle)
{
    const std::unique_ptr<Watch> watch(reinterpret_cast<Watch*>(static_cast<std::uintptr_t>(handle)));
    XEvent event{};
    do
        XNextEvent(watch->display, &event);
    while (event.type != DestroyNotify || event.xdestroywindow.window != watch->window);
    XCloseDisplay(watch->display);
}
