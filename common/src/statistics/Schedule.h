#pragma once

#include "common/src/util/Timer.h"

#include <chrono>
#include <functional>

class TiXmlDocument;
class TiXmlElement;

namespace Statistics {

/// The child of the start-up reply's "features" that has this name; null unless it is there and enabled. The reply's
/// root must have the name `root`, or any name when that is null.
const TiXmlElement* findEnabledFeature(const TiXmlDocument& reply, const char* name, const char* root = "startup");

/// How often a collector takes a sample, and how often it uploads what it has.
struct Periods {
    /// A feature's periods. One that is missing or not positive is taken from `defaults`.
    static Periods read(const TiXmlElement* feature, const Periods& defaults);

    std::chrono::seconds scan;
    std::chrono::seconds send;
};

/// The two timers of a collector.
class Schedule {
public:
    Schedule(std::function<void()> scan, std::function<void()> send);

    /// Both periods begin now.
    void start(const Periods& periods);
    void cancel();

private:
    Util::Timer scanTimer_;
    Util::Timer sendTimer_;
};

} // namespace Statistics
