// Tells the window that its X window is gone, however that came about: the window manager's close request reaches
// Java, but a window destroyed by another client, or by a window manager that crashes, is not reported to it.

#include <X11/Xlib.h>
#include <jawt.h>
#include <jawt_md.h>

#include <optional>

namespace {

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

/// Blocks until the frame's X window is destroyed; returns at once when it cannot be watched. On a connection of its
/// own, so that Java's event loop is left alone.
extern "C" JNIEXPORT jboolean JNICALL Java_desktop_WindowWatch_awaitDestroyed(JNIEnv* env, jclass, jobject frame)
{
    const std::optional<::Window> window = xWindowOf(env, frame);
    if (!window)
        return JNI_FALSE;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return JNI_FALSE;
    XSelectInput(display, *window, StructureNotifyMask);
    XEvent event{};
    do
        XNextEvent(display, &event);
    while (event.type != DestroyNotify || event.xdestroywindow.window != *window);
    XCloseDisplay(display);
    return JNI_TRUE;
}
