#include "android/location/AndroidLocationManager.h"

#include "common/src/location/LocationManager.h"

namespace {

constexpr unsigned FIRST_RECORD_CAPACITY = 16;

} // namespace

void writeLocationRecord(IO::OutputStream& out, const Location::RawLocation& location)
{
    for (const float value :
         {location.latitude, location.longitude, location.speed, location.course, location.accuracy, location.extra})
        out.writeFloat(value);
    out.writeInt(static_cast<int32_t>(location.precision));
    out.writeLongLong(location.time);
}

AndroidLocationManager::AndroidLocationManager(jobject object)
    : record_(ByteBufferOutputStream::create(FIRST_RECORD_CAPACITY, false))
    , object_(object)
    , onLocationChanged_(Jni::methodOf(object, "onLocationChanged", "(Ljava/nio/ByteBuffer;)V"))
    , onLocationPrecisionChanged_(Jni::methodOf(object, "onLocationPrecisionChanged", "(II)V"))
{}

void AndroidLocationManager::startListening()
{
    if (!std::exchange(listening_, true))
        Location::LocationManager::getInstance()->addLocationListener(this);
}

void AndroidLocationManager::stopListening()
{
    if (auto* manager = Location::LocationManager::existingInstance(); std::exchange(listening_, false) && manager)
        manager->removeLocationListener(this);
}

void AndroidLocationManager::onLocationChanged(Location::LocationManager*, const Location::Location& location)
{
    // Java may stop listening while it is still reading the record, whose memory is this object's.
    const auto self = shared_from_this();
    record_->reset();
    writeLocationRecord(*record_, location);
    Jni::call(object_, onLocationChanged_, record_->getByteBuffer());
}

void AndroidLocationManager::onLocationPrecisionChanged(Location::LocationManager*,
                                                        Location::LocationPrecision previous,
                                                        Location::LocationPrecision current)
{
    const auto self = shared_from_this();
    Jni::call(object_, onLocationPrecisionChanged_, static_cast<jint>(previous), static_cast<jint>(current));
}
