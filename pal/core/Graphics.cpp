/*
 * Passes redraw and loader requests on to static methods of the Java core class, and keeps the one
 * function that `palRedraw` runs when Java calls back for a frame.
 */
#include "pal/core/Graphics.h"

#include "pal/core/CoreClass.h"

namespace {

void (*redrawHandler)() = nullptr;

} // namespace

void kdGFXSetRedrawHandler(void (*handler)())
{
    redrawHandler = handler;
}

void kdGFXRequestRedraw()
{
    Pal::callCore("kdGFXRequestRedraw", "()V");
}

void palRedraw()
{
    if (redrawHandler)
        redrawHandler();
}

bool kdGFXQueryMainContextVRL(int value, int* result)
{
    jmethodID query = Jni::staticMethodIn(Pal::coreClass(), "kdGFXQueryMainContextVRL", "(I)I");
    *result = Jni::tryCallStatic<jint>(Pal::coreClass(), query, value).value_or(-1);
    return *result >= 0;
}

void kdGFXInitLoaderVRL()
{
    Pal::callCore("kdGFXInitLoaderVRL", "()V");
}

void kdGFXShutdownLoaderVRL()
{
    Pal::callCore("kdGFXShutdownLoaderVRL", "()V");
}

void kdGFXEnterLoaderVRL()
{
    Pal::callCore("kdGFXEnterLoaderVRL", "()V");
}

void kdGFXLeaveLoaderVRL()
{
    Pal::callCore("kdGFXLeaveLoaderVRL", "()V");
}

void kdGFXChangeLoaderVRL(bool flag)
{
    Pal::callCore("kdGFXChangeLoaderVRL", "(Z)V", flag);
}
