#include "android/map/AndroidContext.h"

#include "common/src/render/Image.h"

#include <map>

namespace Overlay {

namespace {

struct JavaResources {
    Jni::GlobalRef<> strokePaint;
    Jni::GlobalRef<> fillPaint;
    Jni::GlobalRef<> config;

    jmethodID setColor = Jni::methodOf(strokePaint, "setColor", "(I)V");
    jmethodID setStrokeWidth = Jni::methodOf(strokePaint, "setStrokeWidth", "(F)V");

    Jni::GlobalRef<jclass> bitmapClass{Jni::findClass("android/graphics/Bitmap")};
    jmethodID createBitmap = Jni::staticMethodIn(bitmapClass, "createBitmap",
                                                 "(IILandroid/graphics/Bitmap$Config;)Landroid/graphics/Bitmap;");
    jmethodID copyPixelsToBuffer = Jni::methodIn(bitmapClass, "copyPixelsToBuffer", "(Ljava/nio/Buffer;)V");
    jmethodID eraseColor = Jni::methodIn(bitmapClass, "eraseColor", "(I)V");

    Jni::GlobalRef<jclass> canvasClass{Jni::findClass("android/graphics/Canvas")};
    jmethodID drawPath = Jni::methodIn(canvasClass, "drawPath", "(Landroid/graphics/Path;Landroid/graphics/Paint;)V");

    Jni::GlobalRef<> path{Jni::newObject(Jni::findClass("android/graphics/Path"), "()V")};
    jmethodID rewind = Jni::methodOf(path, "rewind", "()V");
    jmethodID moveTo = Jni::methodOf(path, "moveTo", "(FF)V");
    jmethodID lineTo = Jni::methodOf(path, "lineTo", "(FF)V");
    jmethodID quadTo = Jni::methodOf(path, "quadTo", "(FFFF)V");
    jmethodID close = Jni::methodOf(path, "close", "()V");

    std::map<std::pair<int, int>, Jni::GlobalRef<>> bitmaps;
};

/// Set before the first context exists, and kept for the life of the process.
JavaResources* java = nullptr;

jobject bitmapOfSize(const Vertex2i& size)
{
    Jni::GlobalRef<>& bitmap = java->bitmaps[{size.x, size.y}];
    if (!bitmap)
        bitmap = Jni::GlobalRef<>(
            Jni::callStatic<jobject>(java->bitmapClass, java->createBitmap, size.x, size.y, java->config));
    return bitmap.get();
}

void moveTo(const Vertex2f& point)
{
    Jni::call(java->path, java->moveTo, point.x, point.y);
}

void lineTo(const Vertex2f& point)
{
    Jni::call(java->path, java->lineTo, point.x, point.y);
}

void startPathAt(const Vertex2f& point)
{
    Jni::call(java->path, java->rewind);
    moveTo(point);
}

jint argbOf(Math::Color color)
{
    return color.a << 24 | color.r << 16 | color.g << 8 | color.b;
}

} // namespace

void AndroidContext::cacheResources(jobject strokePaint, jobject fillPaint, jobject bitmapConfig)
{
    if (java || !strokePaint || !fillPaint || !bitmapConfig)
        return;
    java =
        new JavaResources{Jni::GlobalRef<>(strokePaint), Jni::GlobalRef<>(fillPaint), Jni::GlobalRef<>(bitmapConfig)};
    setFactory([](int width, int height) -> SharedPtr { return vboost::make_shared<AndroidContext>(width, height); });
}

void AndroidContext::beginDraw()
{
    bitmap_ = bitmapOfSize(size_);
    if (bitmap_)
        canvas_ = Jni::GlobalRef<>(Jni::newObject(java->canvasClass, "(Landroid/graphics/Bitmap;)V", bitmap_));
}

void AndroidContext::endDraw()
{
    if (!bitmap_)
        return;
    const std::size_t bytes = static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * Image::RGBA_BYTES;
    pixels_ = std::make_unique<std::uint8_t[]>(bytes);
    Jni::call(bitmap_, java->copyPixelsToBuffer, Jni::newDirectBuffer(kdGetJNIEnvVRL(), {pixels_.get(), bytes}));
    Jni::call(bitmap_, java->eraseColor, 0);
    bitmap_ = nullptr;
    canvas_.reset();
}

void AndroidContext::drawPolyline(Points points, float width, Math::Color color)
{
    if (points.size() < 2)
        return;
    startPathAt(points.front());
    for (const Vertex2f& point : points.subspan(1))
        lineTo(point);
    strokePath(width, color);
}

void AndroidContext::drawQuadPolyline(Points points, float width, Math::Color color)
{
    if (points.size() < 2)
        return;
    startPathAt(points.front());
    for (std::size_t end = 2; end < points.size(); end += 2)
        Jni::call(java->path, java->quadTo, points[end - 1].x, points[end - 1].y, points[end].x, points[end].y);
    if (points.size() % 2 == 0)
        lineTo(points.back());
    strokePath(width, color);
}

void AndroidContext::drawTriangles(Points points, Math::Color color)
{
    Jni::call(java->path, java->rewind);
    for (; points.size() >= 3; points = points.subspan(3)) {
        moveTo(points[0]);
        lineTo(points[1]);
        lineTo(points[2]);
        lineTo(points[0]);
    }
    Jni::call(java->path, java->close);
    drawPath(java->fillPaint, color);
}

void AndroidContext::strokePath(float width, Math::Color color) const
{
    Jni::call(java->strokePaint, java->setStrokeWidth, width);
    drawPath(java->strokePaint, color);
}

void AndroidContext::drawPath(Jni::Ref<> paint, Math::Color color) const
{
    Jni::call(paint, java->setColor, argbOf(color));
    Jni::call(canvas_, java->drawPath, java->path, paint.get());
}

} // namespace Overlay
