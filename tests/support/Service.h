#pragma once

#include "pal/jni/Jni.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Testing {

/// A request that the service got.
struct SeenRequest {
    std::string method;
    std::string target; ///< The path and query, as they were sent.
    std::vector<std::string> parameterNames;
    std::map<std::string, std::string> parameters; ///< Decoded.
    std::map<std::string, std::string> headers;    ///< By lower-case name.
    std::string body;

    /// Both are "(absent)" for what was not sent.
    [[nodiscard]] std::string parameter(const std::string& name) const;
    [[nodiscard]] std::string header(const std::string& name) const;
};

/// What the service does in place of an ordinary answer; see service.Fault.
class Fault {
public:
    static Fault status(int status);
    static Fault reply(int status, std::string_view body, const std::map<std::string, std::string>& headers = {});
    static Fault cutBody(int bytes);
    static Fault garbage();
    static Fault redirect(const std::string& location);
    static Fault trickle(std::string_view body); ///< Status 200, and the body a byte a second of real time.
    static Fault slowLine(int bytesPerSecond);   ///< The endpoint's reply at that rate of real time.
    static Fault endlessBody();
    static Fault ignoreRange();
    static Fault stall();
    static Fault stallAfter(int bytes);
    static Fault stallAfter(int bytes,
                            std::string_view body); ///< Status 200 with this body, in place of the endpoint's.

    /// For stalls only.
    [[nodiscard]] int waiting() const;
    void releaseOne() const;
    void release() const;

private:
    friend class Service;

    explicit Fault(const Jni::LocalRef<>& fault) : fault_(fault) {}

    Jni::GlobalRef<> fault_;
};

/// The stand-in map service (service.MapService), running in the Host's Java VM. Paths are written as in
/// service.Endpoints: "tiles/printer".
class Service {
public:
    static constexpr int ALWAYS = std::numeric_limits<int>::max();

    Service();
    ~Service();

    [[nodiscard]] std::string url(const std::string& path) const;
    [[nodiscard]] std::string startupHost() const;

    /// Applies a fault to some requests, once the faults scripted earlier for that path are used up.
    void script(const std::string& path, const Fault& fault, int times = ALWAYS);
    void clearFaults(const std::string& path);

    /// Gives every further request for a path this answer, whatever was scripted before.
    void answer(const std::string& path, std::string_view body, int status = 200);

    [[nodiscard]] std::vector<SeenRequest> requests(const std::string& path) const;

    /// Replies whose client has neither taken them whole nor closed its connection yet.
    [[nodiscard]] int repliesBeingSent() const;
    [[nodiscard]] int requestCount(const std::string& path) const;
    void forgetRequests();

    /// A line for each request that the service found malformed.
    [[nodiscard]] std::vector<std::string> refusals() const;

    /// The endpoint object of a class, such as "service/StartupEndpoint", for Jni::call.
    [[nodiscard]] Jni::LocalRef<> endpoint(const char* className) const;

private:
    Jni::GlobalRef<> service_;
};

/// What the host's loopback test servers tell alike: where they listen, and what they counted. Each is closed with
/// its wrapper.
class LoopbackServer {
public:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string url() const;
    [[nodiscard]] int connections() const;
    [[nodiscard]] int openConnections() const;
    [[nodiscard]] int bytesSent() const;

protected:
    /// Throws where the server could not start. @param what names it in that failure
    LoopbackServer(Jni::GlobalRef<> server, const char* what);
    ~LoopbackServer();

    Jni::GlobalRef<> server_;
};

/// A loopback server that sends its one reply, a 200 with a short body, a byte at a time, its head too; see
/// service.SlowHeadServer.
class SlowHeadServer : public LoopbackServer {
public:
    explicit SlowHeadServer(std::chrono::milliseconds perByte);
};

/// A loopback HTTPS server whose certificates the JVM's default TLS socket factory trusts once trustInThisVm() has
/// been called; see service.TlsServer.
class TlsServer : public LoopbackServer {
public:
    enum class Behaviour { ANSWER, STOP_READING, STALL_IN_BODY, TRICKLE_HANDSHAKE, SILENT_HANDSHAKE };
    static constexpr const char* OTHER_HOST = "elsewhere.invalid";

    /// @param rightHost whether its certificate names 127.0.0.1, or only OTHER_HOST
    /// @param perByte of the phone's clock, for TRICKLE_HANDSHAKE
    explicit TlsServer(Behaviour behaviour, bool rightHost = true,
                       std::chrono::milliseconds perByte = std::chrono::milliseconds(1000));

    static void trustInThisVm();
    /// The JVM's default host-name verifier: "DEFAULT", the JDK's own; "ACCEPT" or "REFUSE" every certificate.
    static void useVerifier(const std::string& kind);
    /// Of the Java VM's threads of that name, those that are at work in the host's classes.
    static int threadsAtWork(const std::string& name);

    [[nodiscard]] std::uint16_t port() const;
    [[nodiscard]] int bytesReceived() const;
    [[nodiscard]] int handshakesEnded() const;
    /// Of those, the handshakes that the client ended before they were complete.
    [[nodiscard]] int handshakesRefused() const;
    [[nodiscard]] std::vector<std::string> heads() const;
    /// Whether the JDK's own client, with the JVM's defaults, gets this server's reply.
    [[nodiscard]] bool jdkClientIsAnswered() const;
};

/// A loopback proxy that speaks HTTP, and the JVM's proxy for every URL while it lives; see service.LoopbackProxy.
class LoopbackProxy {
public:
    /// @param unreachableFirst whether the JVM's selector names first a proxy that cannot be reached
    explicit LoopbackProxy(bool unreachableFirst = false);
    ~LoopbackProxy();

    [[nodiscard]] std::vector<std::string> requestLines() const;
    /// How many times the JVM's selector was told that a proxy it named could not be reached.
    [[nodiscard]] int failuresTold() const;

private:
    Jni::GlobalRef<> proxy_;
};

} // namespace Testing
