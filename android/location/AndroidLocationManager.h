#pragma once

#include "android/bridge/ByteBufferOutputStream.h"
#include "common/src/location/Location.h"
#include "common/src/location/LocationListener.h"
#include "pal/vboost/vboost.h"

/// The record of a fix that Java reads.
void writeLocationRecord(IO::OutputStream& out, const Location::RawLocation& location);

/// Passes fixes on to the Java location manager. A shared pointer owns it. Main thread only.
class AndroidLocationManager final : public Location::LocationListener,
                                     public vboost::enable_shared_from_this<AndroidLocationManager> {
public:
    explicit AndroidLocationManager(jobject object);

    /// Either may be called again without effect. The owner stops it before letting it go.
    void startListening();
    void stopListening();

    void onLocationChanged(Location::LocationManager* manager, const Location::Location& location) override;
    void onLocationPrecisionChanged(Location::LocationManager* manager, Location::LocationPrecision previous,
                                    Location::LocationPrecision current) override;

private:
    std::unique_ptr<ByteBufferOutputStream> record_;
    Jni::GlobalRef<> object_;
    jmethodID onLocationChanged_;
    jmethodID onLocationPrecisionChanged_;
    bool listening_ = false;
};
