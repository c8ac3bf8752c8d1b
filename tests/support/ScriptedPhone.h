#pragma once

#include "pal/jni/Jni.h"

#include <string>
#include <vector>

/// The radio, satellite receiver and sensors of host/phone, for tests that have a Host.
namespace Testing::ScriptedPhone {

enum class Network { NONE, WIFI, MOBILE };

struct AccessPoint {
    std::string bssid;
    std::string name;
    int level;
};

void connect(Network network);
void setCell(int id, int areaCode, const std::string& operatorId, const std::string& countryCode);
void setSignalStrength(int strength);
void setAccessPoints(const std::vector<AccessPoint>& heard);
void stallScans(bool stalled);
[[nodiscard]] int waitingScans();

// What follows reaches the engine when the looper next runs.

void reportFix(double latitude, double longitude, double speed = 10, double course = 90, double accuracy = 5);
void reportGpsAvailable(bool available);
[[nodiscard]] bool isGpsOn();

void reportAzimuth(float degrees);
void reportProximity(bool near);
void reportAcceleration(float x, float y, float z);
[[nodiscard]] bool isCompassOn();
[[nodiscard]] bool isAccelerometerOn();

} // namespace Testing::ScriptedPhone
