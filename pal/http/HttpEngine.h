#pragma once

namespace Network {

/// Binds the Java connection classes for as long as it lives. Made on a Java thread, because a native thread cannot
/// find the application's classes. There is one at a time, owned by the network manager.
class HttpEngine {
public:
    HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;
    ~HttpEngine();
};

} // namespace Network
