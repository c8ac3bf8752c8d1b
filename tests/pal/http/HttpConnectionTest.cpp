#include "pal/http/HttpConnection.h"

#include "pal/http/HttpEngine.h"
#include "pal/http/PALHttpConnection.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/ServiceTest.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace Network {
namespace {

using testing::ElementsAre;
using Testing::Fault;
using Testing::TlsServer;
using Connection = vboost::shared_ptr<HttpConnection>;
using namespace std::chrono_literals;

/// How the transport reports a transfer that timed out.
constexpr int TIMED_OUT = -2;
/// How it reports one that the phone had no network for.
constexpr int NO_CONNECTIVITY = -0x40000001;

struct Collector final : NetworkSpeedCollector {
    void onRequestSent(int id, HttpConnection* sent) override
    {
        calls.push_back(std::to_string(id) + sent->getRequestPath());
    }
    void onRequestFinished(int) override { calls.emplace_back("finished"); }
    void onDataChunkReceived(int, DataChunk* chunk) override { bytes += chunk->bytes.size(); }
    void onRequestCanceled(int) override { calls.emplace_back("cancelled"); }

    std::vector<std::string> calls;
    std::size_t bytes = 0;
};

std::string pattern(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>(i % 251);
    return bytes;
}

/// A socket that listens on a free port of the loopback, whose address it gives.
/// @param receiveBufferBytes 0 for the system's own
int listenOnLoopback(int flags, int backlog, sockaddr_in& address, int receiveBufferBytes = 0)
{
    const int listening = ::socket(AF_INET, SOCK_STREAM | flags, 0);
    if (receiveBufferBytes != 0)
        ::setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (listening < 0 || ::bind(listening, raw, length) != 0 || ::listen(listening, backlog) != 0 ||
        ::getsockname(listening, raw, &length) != 0)
        throw std::runtime_error("cannot listen on the loopback");
    return listening;
}

/// A loopback server that takes a connection and never reads from it, as one that has hung, unless a test reads for it.
class DeafServer {
public:
    /// @param receiveBufferBytes 0 for the system's own, which it grows as the server reads
    explicit DeafServer(int receiveBufferBytes = 0)
        : listening_(listenOnLoopback(SOCK_NONBLOCK, 1, address_, receiveBufferBytes))
    {
        port_ = ntohs(address_.sin_port);
    }
    DeafServer(const DeafServer&) = delete;
    DeafServer& operator=(const DeafServer&) = delete;
    ~DeafServer()
    {
        for (const int socket : {client_, listening_})
            if (socket >= 0)
                ::close(socket);
    }

    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/deaf"; }
    [[nodiscard]] std::uint16_t port() const { return port_; }

    /// Whether a client has connected and the start of its request waits unread.
    bool hasUnreadBytes()
    {
        if (client_ < 0)
            client_ = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK);
        int unread = 0;
        return client_ >= 0 && ::ioctl(client_, FIONREAD, &unread) == 0 && unread > 0;
    }

    /// What has come and waits unread, without taking it.
    std::string peek() const
    {
        int unread = 0;
        ::ioctl(client_, FIONREAD, &unread);
        std::string bytes(static_cast<std::size_t>(unread), '\0');
        const ssize_t got = ::recv(client_, bytes.data(), bytes.size(), MSG_PEEK);
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }

    /// Reads at most that many of the bytes that have come, as a server that reads slowly does.
    std::string take(std::size_t most) const
    {
        std::string bytes(most, '\0');
        const ssize_t got = ::recv(client_, bytes.data(), bytes.size(), 0);
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }

    /// Sends the bytes to the client that has connected.
    void send(const std::string& bytes) const
    {
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    /// Ends what the server sends, as a server that has said all it will does; the client may still write.
    void endReply() const { ::shutdown(client_, SHUT_WR); }

    /// Drops the client's connection with a reset, as a server that crashed would.
    void reset()
    {
        const linger abrupt{1, 0};
        ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
        ::close(client_);
        client_ = -1;
    }

    /// Reads what has come, which only a test that is over may do, and tells whether the client has closed.
    bool clientClosed()
    {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t got = ::recv(client_, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

private:
    sockaddr_in address_{};
    int listening_;
    int client_ = -1;
    std::uint16_t port_ = 0;
};

/// A loopback server whose queue of connections is full, and which takes none of them: a further connect waits for an
/// answer that never comes.
class FullServer {
public:
    // A queue of none holds one connection, which fills it.
    FullServer() : listening_(listenOnLoopback(0, 0, address_)), waiting_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        if (::connect(waiting_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0)
            throw std::runtime_error("cannot fill a queue on the loopback");
        port_ = ntohs(address_.sin_port);
    }
    FullServer(const FullServer&) = delete;
    FullServer& operator=(const FullServer&) = delete;
    ~FullServer()
    {
        ::close(waiting_);
        ::close(listening_);
    }

    [[nodiscard]] std::string url(const char* scheme) const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/full";
    }
    [[nodiscard]] std::uint16_t port() const { return port_; }

private:
    sockaddr_in address_{};
    int listening_;
    int waiting_;
    std::uint16_t port_ = 0;
};

/// How the system's table of TCP sockets shows one whose connect waits for the server's answer.
constexpr const char* SYN_SENT = "02";

/// This process's TCP connections to a port on the loopback, the JVM's among them, that are still open; or those of
/// them in that state.
int connectionsTo(std::uint16_t port, const char* inState = nullptr)
{
    std::set<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        sockets.insert(std::filesystem::read_symlink(entry.path(), gone).native());
    }
    int connections = 0;
    char remote[16];
    std::snprintf(remote, sizeof remote, ":%04X ", port);
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if ((peer + ' ').ends_with(remote) && sockets.contains("socket:[" + inode + "]") &&
                (inState == nullptr || state == inState))
                ++connections;
        }
    }
    return connections;
}

/// A POST of the body, whole or streamed; a streamed one is written and closed before the transfer starts.
vboost::shared_ptr<HttpRequest> upload(const std::string& url, const std::string& body, bool streamed, int timeoutMs)
{
    const auto request = HttpRequest::create(url.c_str(), "POST", timeoutMs, false);
    if (streamed) {
        request->setStreamedBody(true);
        request->getBodyStream()->write(body.data(), body.size());
        request->getBodyStream()->closeWrite();
    } else {
        request->setBody("", body);
    }
    return request;
}

/// The write calls that this process has made so far, those of its threads that have ended among them.
long writeCalls()
{
    std::ifstream counts("/proc/self/io");
    for (std::string name; counts >> name;) {
        long count = 0;
        counts >> count;
        if (name == "syscw:")
            return count;
    }
    throw std::runtime_error("the system does not count this process's write calls");
}

class HttpConnectionTest : public Testing::ServiceTest {
public:
    void open(const vboost::shared_ptr<HttpRequest>& request, bool wholeBody = true)
    {
        status.reset();
        connection = vboost::make_shared<HttpConnection>(request, collector, 7);
        connection->setOnResponseReceivedCallback(vboost::bind<&HttpConnectionTest::onResponse>(this));
        connection->setOnBodyDataReceivedCallback(vboost::bind<&HttpConnectionTest::onBody>(this), wholeBody);
        connection->setOnFinishedCallback(vboost::bind<&HttpConnectionTest::onFinished>(this));
        ASSERT_TRUE(connection->start());
    }

    int finish()
    {
        return runUntil([&] { return status.has_value(); }) ? *status : INT_MAX;
    }
    [[nodiscard]] std::size_t received() const
    {
        std::size_t bytes = 0;
        for (const auto& piece : pieces)
            bytes += piece.size();
        return bytes;
    }
    /// Opens a GET whose reply stalls after some bytes, and returns the stall once they have come.
    Fault openStalledAfter(std::size_t bytes, const std::string& path, std::chrono::milliseconds timeout)
    {
        Fault stall = Fault::stallAfter(static_cast<int>(bytes), pattern(2 * bytes));
        service.script(path, stall);
        pieces.clear();
        open(HttpRequest::create(service.url(path), "GET", static_cast<int>(timeout.count()), false), false);
        EXPECT_TRUE(runUntil([&] { return stall.waiting() == 1 && received() >= bytes; }));
        return stall;
    }

    /// Expects the transfer to time out just when that much more time has passed.
    void expectTimeoutIn(Pal::Nanoseconds time)
    {
        advance(time - 1ms);
        runPending();
        EXPECT_EQ(status, std::nullopt);
        advance(1ms);
        EXPECT_EQ(finish(), TIMED_OUT);
    }

    /// The transfer's threads, those given up among them, have all gone back to waiting for work.
    [[nodiscard]] bool noThreadAtWork() const
    {
        return TlsServer::threadsAtWork("http") == 0 && transfersRunning() == 0;
    }

    static int recordsHeld() { return Testing::callHost<jint>("vorlat/core/HttpEngine", "recordsHeld", "()I"); }
    static int transfersRunning()
    {
        return Testing::callHost<jint>("vorlat/core/HttpEngine", "transfersRunning", "()I");
    }

    void onResponse(Connection, vboost::shared_ptr<HttpResponse> head) { response = head; }
    void onFinished(Connection, int result) { status = result; }

    void onBody(Connection, vboost::shared_ptr<DataChunk> chunk)
    {
        pieces.emplace_back(chunk->bytes.begin(), chunk->bytes.end());
        if (cancelsInBody) {
            connection->cancel();
            connection.reset();
        }
    }

    HttpEngine engine;
    vboost::shared_ptr<Collector> collector = vboost::make_shared<Collector>();
    Connection connection;
    vboost::shared_ptr<HttpResponse> response;
    std::vector<std::string> pieces;
    std::optional<int> status;
    bool cancelsInBody = false;
};

TEST_F(HttpConnectionTest, APostArrivesByteForByteAndItsReplyInOnePiece)
{
    const std::string reply = pattern(300'000);
    service.answer("a/b", reply);
    HttpRequest::MultipartBuilder form;
    form.addField("data", pattern(1000), true);
    const auto request = HttpRequest::post(service.url("a//b?flag&x=1"), form);
    request->addParam("y", "a b");

    open(request);
    EXPECT_EQ(finish(), 0);
    connection.reset();

    const auto seen = service.requests("a/b").at(0);
    EXPECT_EQ(seen.method + ' ' + seen.target, "POST /a//b?flag&x=1&y=a+b");
    EXPECT_EQ(seen.header("content-type"), "multipart/form-data; boundary=\"0OVQ9R35DH701XW695M\"");
    EXPECT_EQ(seen.body, form.getEncodedContent());
    EXPECT_STREQ(response->getHeader("content-length"), "300000");
    EXPECT_TRUE(pieces == std::vector{reply});
    EXPECT_THAT(collector->calls, ElementsAre("7a//b", "finished", "cancelled"));
    EXPECT_EQ(collector->bytes, reply.size());
}

TEST_F(HttpConnectionTest, AStreamedBodyArrivesOnceAndWholeThroughANarrowWindow)
{
    Testing::callHost("vorlat/core/HttpEngine", "setUploadWindow", "(I)V", jint{7});
    const std::string body = pattern(2000);
    const auto request = HttpRequest::create(service.url("upload"), "POST", 30000, false);
    request->setStreamedBody(true);
    request->getBodyStream()->write(body.data(), 100);
    open(request);

    const std::jthread producer([&, stream = request->getBodyStream()] {
        const Jni::ThreadAttachment attachment;
        for (std::size_t offset = 100; offset < body.size(); offset += 50)
            stream->write(body.data() + offset, 50);
        stream->closeWrite();
    });
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(service.requests("upload").at(0).body, body);
}

TEST_F(HttpConnectionTest, NothingFollowsACancelFromTheBodyCallback)
{
    service.answer("big", pattern(1'000'000));
    cancelsInBody = true;
    for (const bool wholeBody : {false, true}) {
        pieces.clear();
        open(HttpRequest::get(service.url("big")), wholeBody);
        ASSERT_TRUE(runUntil([] { return recordsHeld() == 0; }));
        runPending();
        EXPECT_EQ(pieces.size(), 1u);
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(recordsHeld(), 0);
    }
}

TEST_F(HttpConnectionTest, MismatchedHeadersAreSkippedButAnUnreadablePieceFailsTheTransfer)
{
    service.script("silent", Fault::stall());
    const auto request = HttpRequest::get(service.url("silent"));
    open(request, false);

    // While the real transfer stalls, a second Java object reports in its place.
    JNIEnv* env = kdGetJNIEnvVRL();
    PALHttpConnection* record = palCreateHttpConnection(connection.get(), *request);
    const Jni::LocalRef<> java(env, env->AllocObject(Jni::findClass("vorlat/core/UrlConnection").get()));
    const auto report = [&](const char* method, const char* signature, const auto&... values) {
        Jni::call(java, method, signature, Jni::toHandle(record), values...);
    };

    const auto names = Jni::newArray(env, std::vector<std::string>{"", "A", "B"});
    env->SetObjectArrayElement(names.get(), 0, nullptr);
    report("didReceiveResponse", "(JIJ[Ljava/lang/String;[Ljava/lang/String;)V", 200, jlong{-1}, names,
           Jni::newArray(env, std::vector<std::string>{"status line", "1"}));
    const auto bytes = Jni::newArray(env, std::vector<std::uint8_t>{'a', 'b', 'c'});
    for (const int offset : {0, 2, 1})
        report("didReceiveBodyData", "(J[BII)V", bytes, offset, 2);
    report("didFinish", "(JI)V", 0);
    palCancelHttpConnection(record);

    ASSERT_TRUE(response);
    EXPECT_EQ(response->getHeaders(), (StringMap{{"a", "1"}}));
    EXPECT_THAT(pieces, ElementsAre("ab"));
    EXPECT_EQ(status, -1);
}

TEST_F(HttpConnectionTest, FailuresOfTheTransportAreNegativeAndThoseOfTheServerAreNot)
{
    open(HttpRequest::get(service.url("missing")));
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(response->getStatusCode(), 404);
    EXPECT_THAT(pieces, ElementsAre());

    for (const char* url : {"file:///etc/passwd", "not a url", "http://127.0.0.1:1/"}) {
        open(HttpRequest::get(url));
        EXPECT_LT(finish(), 0) << url;
    }

    service.script("silent", Fault::stall());
    open(HttpRequest::create(service.url("silent"), "GET", 50, false));
    EXPECT_LT(finish(), 0);
}

TEST_F(HttpConnectionTest, ARedirectIsFollowedOnlyToTheSameSchemeHostAndPort)
{
    Testing::Service other;
    service.answer("b", "here");
    other.answer("b", "elsewhere");
    const std::string sameOrigin = service.url("b");
    const std::string port = sameOrigin.substr(sameOrigin.rfind(':'), sameOrigin.rfind('/') - sameOrigin.rfind(':'));
    const struct {
        std::string location;
        bool followed;
    } redirects[] = {
        {"/b", true},
        {sameOrigin, true},
        {"HTTP://127.0.0.1" + port + "/b", true},
        {other.url("b"), false},
        {"http://localhost" + port + "/b", false},
        {"https://127.0.0.1" + port + "/b", false},
        {"http://127.0.0.1/b", false},
    };
    for (const auto& [location, followed] : redirects) {
        const int before = service.requestCount("b");
        service.script("a", Fault::redirect(location), 1);
        open(HttpRequest::get(service.url("a")));
        EXPECT_EQ(finish(), 0) << location;
        EXPECT_EQ(response->getStatusCode(), followed ? 200 : 302) << location;
        EXPECT_EQ(service.requestCount("b"), before + (followed ? 1 : 0)) << location;
    }
    EXPECT_EQ(other.requestCount("b"), 0);

    service.script("loop", Fault::redirect("/loop"));
    open(HttpRequest::get(service.url("loop")));
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(response->getStatusCode(), 302);
    EXPECT_LE(service.requestCount("loop"), 10);
}

TEST_F(HttpConnectionTest, AReplyThatBringsTooLittleInAWindowAsLongAsItsTimeoutFailsAsATimeoutWould)
{
    stopClock();
    service.script("silent", Fault::stall());
    open(HttpRequest::create(service.url("silent"), "GET", 50, false));
    const int timedOut = finish();
    EXPECT_LT(timedOut, 0);

    // A trickle brings too little in its first window; a reply that stalls after a good start, in its second.
    constexpr int TIMEOUT_MS = 30'000;
    constexpr std::size_t GOOD_START_BYTES = 100'000;
    const std::string reply = pattern(2 * GOOD_START_BYTES);
    const struct {
        const char* path;
        Fault fault;
        std::size_t awaited;
        int windows;
    } replies[] = {
        {"trickle", Fault::trickle(reply), 1, 1},
        {"stalled", Fault::stallAfter(GOOD_START_BYTES, reply), GOOD_START_BYTES, 2},
    };
    for (const auto& [path, fault, awaited, windows] : replies) {
        service.script(path, fault);
        pieces.clear();
        open(HttpRequest::create(service.url(path), "GET", TIMEOUT_MS, false), false);
        ASSERT_TRUE(runUntil([&] { return received() >= awaited; })) << path;
        advance(windows * std::chrono::milliseconds(TIMEOUT_MS) - std::chrono::milliseconds(1));
        runPending();
        EXPECT_EQ(status, std::nullopt) << path;
        advance(std::chrono::milliseconds(1));
        EXPECT_EQ(status, timedOut) << path;

        ASSERT_TRUE(runUntil([] { return recordsHeld() == 1; }));
        const std::size_t arrived = pieces.size();
        connection.reset();
        ASSERT_TRUE(runUntil([] { return recordsHeld() == 0; }));
        runPending();
        EXPECT_EQ(pieces.size(), arrived) << path << ": nothing follows the finish";
    }
    replies[1].fault.release();
}

TEST_F(HttpConnectionTest, AReplyWhoseHeadTricklesFailsAfterAWindowAndItsConnectionIsClosed)
{
    stopClock();
    const Testing::SlowHeadServer server(500ms);
    open(HttpRequest::create(server.url(), "GET", 30'000, false));
    ASSERT_TRUE(runUntil([&] { return server.connections() == 1; }));
    // The server sends a byte each half second of the phone's clock: all but the last few of the head.
    advance(30s - 1ms);
    ASSERT_TRUE(runUntil([&] { return server.bytesSent() == 59; }));
    runPending();
    EXPECT_EQ(status, std::nullopt);
    advance(1ms);
    EXPECT_EQ(finish(), TIMED_OUT);
    EXPECT_EQ(response, nullptr);
    EXPECT_TRUE(runUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(HttpConnectionTest, AnExchangeThatKeepsMovingIsNotCutHoweverLongItTakes)
{
    stopClock();
    constexpr auto WINDOW = 1h;
    const Fault stall = openStalledAfter(100'000, "long", WINDOW);
    // The first window brought enough; the second brings nothing.
    expectTimeoutIn(2 * WINDOW);
    stall.release();
}

TEST_F(HttpConnectionTest, WindowsIgnoreStepsOfTheWallClockAndStartWhenTheyAreChecked)
{
    stopClock();
    constexpr auto WINDOW = 30s;

    // A steady 2 KiB a second, whose first window has brought less than the least when the clock moves on.
    const std::string steady = pattern(6 * 1024);
    service.answer("steady", steady);
    service.script("steady", Fault::slowLine(2 * 1024));
    open(HttpRequest::create(service.url("steady"), "GET", std::chrono::milliseconds(WINDOW).count(), false));
    ASSERT_TRUE(runUntil([&] { return response != nullptr; }));
    Testing::callHost("phone/Clock", "set", "(J)V", jlong{(Pal::now() + WINDOW + 1s).count()});
    runPending();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(pieces, std::vector<std::string>{steady});

    // A window whose check comes late is judged on all that came, and the next one starts at the check.
    const Fault stall = openStalledAfter(100'000, "stalled", WINDOW);
    Testing::callHost("phone/Clock", "pass", "(J)V", jlong{Pal::Nanoseconds(WINDOW * 19 / 10).count()});
    runPending();
    EXPECT_EQ(status, std::nullopt);
    expectTimeoutIn(WINDOW);
    stall.release();
}

TEST_F(HttpConnectionTest, AConnectionThatTimedOutIsClosedThoughLittleOfItsReplyIsLeft)
{
    stopClock();
    service.script("trickle", Fault::trickle(pattern(1000)));
    open(HttpRequest::create(service.url("trickle"), "GET", 30'000, false), false);
    ASSERT_TRUE(runUntil([&] { return received() >= 1; }));
    advance(30s);
    EXPECT_EQ(finish(), TIMED_OUT);
    EXPECT_TRUE(runUntil([&] { return service.repliesBeingSent() == 0; }));
}

TEST_F(HttpConnectionTest, AnUploadToAServerThatNeverReadsFailsAfterAWindowAndLetsItsThreadAndRecordGo)
{
    stopClock();
    constexpr auto WINDOW = 30s;
    // More than the socket buffers of both ends hold, so that a write is left stuck, and a body as large as a report's.
    for (const std::size_t bytes : {std::size_t{32} << 20, std::size_t{300'000}}) {
        const std::string body(bytes, 'x');
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, streamed " << streamed);
            DeafServer server;
            open(upload(server.url(), body, streamed, std::chrono::milliseconds(WINDOW).count()));
            ASSERT_TRUE(runUntil([&] { return server.hasUnreadBytes(); }));
            advance(WINDOW - 1ms);
            runPending();
            EXPECT_EQ(status, std::nullopt);

            // The write gets stuck as soon as the buffers are full, which on a busy machine may take a few windows.
            ASSERT_TRUE(runUntil([&] {
                advance(WINDOW);
                return status.has_value();
            }));
            EXPECT_EQ(status, TIMED_OUT);
            connection.reset();
            EXPECT_TRUE(runUntil([] { return recordsHeld() == 0 && transfersRunning() == 0; }));
            EXPECT_TRUE(runUntil([&] { return server.clientClosed(); }));
        }
    }
}

TEST_F(HttpConnectionTest, AnUploadToAServerThatReadsSteadilyAndSlowlyIsCarriedToItsEnd)
{
    // The server reads at a steady pace of the phone's clock, so that the body takes more than two windows. The system
    // would take all of it at once, and the window for the reply's head would then run out while the server still read.
    stopClock();
    // A server's system holds what it has not read yet, and a window judges only what has left the phone's; this one
    // keeps little, as a phone's peer on a slow line does, where the loopback would grow it as fast as it is read.
    constexpr int SMALL_RECEIVE_BUFFER = 16 * 1024;
    constexpr int STEPS_A_WINDOW = 60;
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    const struct {
        std::chrono::seconds window;
        std::size_t bytesPerSecond;
        std::size_t bodyBytes;
    } lines[] = {{3s, 64 * 1024, 400'000}, {30s, 16 * 1024, 1'000'000}};
    for (const auto& [window, bytesPerSecond, bodyBytes] : lines) {
        const Pal::Nanoseconds step = Pal::Nanoseconds(window) / STEPS_A_WINDOW;
        const std::size_t bytesPerStep = bytesPerSecond * step / 1s;
        const std::string body = pattern(bodyBytes);
        for (const bool streamed : {false, true}) {
            const auto whole = [&](const std::string& request) {
                const std::size_t head = request.find("\r\n\r\n");
                if (head == std::string::npos)
                    return false;
                return streamed ? request.ends_with("\r\n0\r\n\r\n") : request.size() - head - 4 == body.size();
            };
            SCOPED_TRACE(testing::Message() << bytesPerSecond << " bytes a second, streamed " << streamed);
            DeafServer server(SMALL_RECEIVE_BUFFER);
            open(upload(server.url(), body, streamed, static_cast<int>(std::chrono::milliseconds(window).count())));
            ASSERT_TRUE(runUntil([&] { return server.hasUnreadBytes(); }));
            std::string taken;
            Pal::Nanoseconds reading{};
            while (!whole(taken)) {
                // The client's writes follow real time, so each step waits until some of the body has come.
                ASSERT_TRUE(runUntil([&] { return !server.peek().empty(); })) << "at " << taken.size();
                taken += server.take(bytesPerStep);
                advance(step);
                reading += step;
                ASSERT_EQ(status, std::nullopt) << "at " << taken.size();
            }
            EXPECT_GT(reading, 2 * window);
            server.send(reply);
            EXPECT_EQ(finish(), 0);
            EXPECT_EQ(pieces, std::vector<std::string>{"ok"});
            if (!streamed) {
                EXPECT_TRUE(taken.ends_with("\r\n\r\n" + body));
            }
            pieces.clear();
            connection.reset();
        }
    }
}

TEST_F(HttpConnectionTest, ALargeBodyGoesInLargePieces)
{
    // Each piece costs the phone a system call; in pieces of a few kilobytes this body took two thousand.
    constexpr std::size_t BODY_BYTES = 8 << 20;
    constexpr long WRITES_AT_MOST = BODY_BYTES / (16 << 10);
    const std::string body = pattern(BODY_BYTES);
    service.answer("upload", "taken");
    for (const bool streamed : {false, true}) {
        const long before = writeCalls();
        open(upload(service.url("upload"), body, streamed, 30'000));
        EXPECT_EQ(finish(), 0) << streamed;
        EXPECT_LE(writeCalls() - before, WRITES_AT_MOST) << streamed;
        EXPECT_EQ(service.requests("upload").back().body, body) << streamed;
    }
}

TEST_F(HttpConnectionTest, AnExchangeThatFailsLetsItsSocketGoAtOnce)
{
    // Failures that no window and no cancel end: a socket left to the garbage collector would stay open for each.
    stopClock();
    enum class Failure { NOT_HTTP, RESET_IN_STREAMED_UPLOAD, HEAD_READ_TIMES_OUT, BODY_READ_TIMES_OUT, RESET_IN_BODY };
    const std::string body(32 << 20, 'x');
    for (const auto failure : {Failure::NOT_HTTP, Failure::RESET_IN_STREAMED_UPLOAD, Failure::HEAD_READ_TIMES_OUT,
                               Failure::BODY_READ_TIMES_OUT, Failure::RESET_IN_BODY}) {
        const bool upload = failure == Failure::RESET_IN_STREAMED_UPLOAD;
        DeafServer server;
        // The socket's read timeout, which goes by real time, comes long before a window of the stopped clock.
        const auto request = HttpRequest::create(server.url(), upload ? "POST" : "GET", 500, false);
        if (upload) {
            request->setStreamedBody(true);
            request->getBodyStream()->write(body.data(), body.size());
        }
        open(request);
        ASSERT_TRUE(runUntil([&] { return server.hasUnreadBytes(); }));
        if (failure == Failure::NOT_HTTP)
            server.send("no reply of HTTP\r\n\r\n");
        if (failure == Failure::BODY_READ_TIMES_OUT || failure == Failure::RESET_IN_BODY)
            server.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
        if (upload || failure == Failure::RESET_IN_BODY)
            server.reset();
        const bool readTimesOut = failure == Failure::HEAD_READ_TIMES_OUT || failure == Failure::BODY_READ_TIMES_OUT;
        const int result = finish();
        EXPECT_LT(result, 0) << static_cast<int>(failure);
        if (readTimesOut) {
            EXPECT_EQ(result, TIMED_OUT) << static_cast<int>(failure);
        }
        connection.reset();
        EXPECT_TRUE(runUntil([&] { return recordsHeld() == 0 && connectionsTo(server.port()) == 0; }))
            << static_cast<int>(failure);
    }
}

TEST_F(HttpConnectionTest, AReplyEndsWhereItsFramingSaysAndOneWhoseLengthCannotBeBelievedFails)
{
    const struct {
        std::string reply;
        bool whole;
        std::optional<std::string> body; ///< What arrives, or nothing when the head is refused.
    } cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\nto the close", true, "to the close"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nshort", false, "short"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 6\r\n\r\nabcdef", false, std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\ncontent-length: 3\r\n\r\nabcdef", false, std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\ncontent-length: 3\r\n\r\nabc", true, "abc"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n"
         "3\r\nabc\r\n0\r\n\r\n",
         true, "abc"},
    };
    for (const auto& [reply, whole, body] : cases) {
        SCOPED_TRACE(testing::PrintToString(reply));
        DeafServer server;
        response.reset();
        pieces.clear();
        open(HttpRequest::create(server.url(), "GET", 30'000, false), false);
        ASSERT_TRUE(runUntil([&] { return server.hasUnreadBytes(); }));
        server.send(reply);
        server.endReply();
        const int result = finish();
        if (whole) {
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_LT(result, 0);
        }
        EXPECT_EQ(response != nullptr, body.has_value());
        std::string arrived;
        for (const auto& piece : pieces)
            arrived += piece;
        EXPECT_EQ(arrived, body.value_or(""));
        connection.reset();
    }
}

TEST_F(HttpConnectionTest, FlightModeFailsEveryExchangeInFlightAtOnceAndStartsNoneUntilTheNetworkIsBack)
{
    using Testing::ScriptedPhone::connect;
    using Testing::ScriptedPhone::Network;
    stopClock();
    // Each is held at another stage, where only the radio's going off ends it.
    enum class Exchange { HEAD_AWAITED, BODY_ARRIVING, UPLOAD_STUCK, STREAMED_BODY_AWAITED };
    const std::string body(32 << 20, 'x');
    for (const auto exchange :
         {Exchange::HEAD_AWAITED, Exchange::BODY_ARRIVING, Exchange::UPLOAD_STUCK, Exchange::STREAMED_BODY_AWAITED}) {
        DeafServer server;
        std::optional<Fault> stall;
        if (exchange == Exchange::BODY_ARRIVING) {
            stall = openStalledAfter(100'000, "stalled", 30s);
        } else {
            const bool upload = exchange != Exchange::HEAD_AWAITED;
            const auto request = HttpRequest::create(server.url(), upload ? "POST" : "GET", 30'000, false);
            if (exchange == Exchange::UPLOAD_STUCK)
                request->setBody("", body);
            if (exchange == Exchange::STREAMED_BODY_AWAITED) {
                request->setStreamedBody(true);
                request->getBodyStream()->write(body.data(), 1000);
            }
            open(request, false);
            ASSERT_TRUE(runUntil([&] { return server.hasUnreadBytes(); })) << static_cast<int>(exchange);
        }
        const std::size_t before = received();
        connect(Network::NONE);
        EXPECT_EQ(status, NO_CONNECTIVITY) << static_cast<int>(exchange);
        if (stall)
            stall->release();
        EXPECT_TRUE(runUntil([&] { return service.repliesBeingSent() == 0; })) << static_cast<int>(exchange);
        EXPECT_EQ(received(), before) << static_cast<int>(exchange);
        connection.reset();
        EXPECT_TRUE(runUntil([&] { return recordsHeld() == 0 && transfersRunning() == 0; }))
            << static_cast<int>(exchange);
        if (!stall) {
            EXPECT_TRUE(runUntil([&] { return server.clientClosed(); })) << static_cast<int>(exchange);
        }
        connect(Network::WIFI);
    }

    connect(Network::NONE);
    open(HttpRequest::create(service.url("offline"), "GET", 30'000, false));
    EXPECT_EQ(finish(), NO_CONNECTIVITY);
    connect(Network::WIFI);
    open(HttpRequest::create(service.url("online"), "GET", 30'000, false));
    EXPECT_NE(finish(), NO_CONNECTIVITY);
    EXPECT_EQ(service.requestCount("offline"), 0);
    EXPECT_EQ(service.requestCount("online"), 1);
}

TEST_F(HttpConnectionTest, AnHttpsUploadToAServerThatStopsReadingFailsAfterAWindowAndLetsItsThreadsAndSocketGo)
{
    stopClock();
    TlsServer::trustInThisVm();
    constexpr auto WINDOW = 30s;
    const std::string body(32 << 20, 'x');
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "streamed " << streamed);
        const TlsServer server(TlsServer::Behaviour::STOP_READING);
        open(upload(server.url(), body, streamed, std::chrono::milliseconds(WINDOW).count()));
        ASSERT_TRUE(runUntil([&] { return server.heads().size() == 1; }));
        // A write sticks in TLS once the buffers are full, holding the lock of its record.
        ASSERT_TRUE(runUntil([&] {
            advance(WINDOW);
            return status.has_value();
        }));
        EXPECT_EQ(status, TIMED_OUT);
        connection.reset();
        EXPECT_TRUE(runUntil([&] { return recordsHeld() == 0 && noThreadAtWork(); }));
        EXPECT_TRUE(runUntil([&] { return connectionsTo(server.port()) == 0; }));
    }
}

TEST_F(HttpConnectionTest, AnHttpsExchangeGivenUpInTheReplysHeadOrBodyLetsItsThreadAndSocketGo)
{
    stopClock();
    TlsServer::trustInThisVm();
    constexpr auto WINDOW = 30s;
    enum class End { CANCEL, WINDOW_OVER };
    for (const auto behaviour : {TlsServer::Behaviour::STOP_READING, TlsServer::Behaviour::STALL_IN_BODY}) {
        for (const auto end : {End::CANCEL, End::WINDOW_OVER}) {
            SCOPED_TRACE(testing::Message()
                         << "behaviour " << static_cast<int>(behaviour) << ", end " << static_cast<int>(end));
            const TlsServer server(behaviour);
            response.reset();
            open(HttpRequest::create(server.url(), "GET", std::chrono::milliseconds(WINDOW).count(), false), false);
            ASSERT_TRUE(runUntil([&] {
                return behaviour == TlsServer::Behaviour::STOP_READING ? server.heads().size() == 1 : !pieces.empty();
            }));
            if (end == End::WINDOW_OVER) {
                ASSERT_TRUE(runUntil([&] {
                    advance(WINDOW);
                    return status.has_value();
                }));
                EXPECT_EQ(status, TIMED_OUT);
            } else {
                connection->cancel();
            }
            connection.reset();
            pieces.clear();
            EXPECT_TRUE(
                runUntil([&] { return recordsHeld() == 0 && noThreadAtWork() && connectionsTo(server.port()) == 0; }));
        }
    }
}

TEST_F(HttpConnectionTest, AHandshakeThatTricklesFailsAfterAWindowForAGetAndAPost)
{
    stopClock();
    TlsServer::trustInThisVm();
    // The record's header, then a byte every five seconds of the phone's clock: no read waits long. The socket's read
    // timeout goes by real time, while the phone's clock stands; this one is longer than a test waits.
    constexpr auto WINDOW = 2min;
    constexpr int RECORD_HEADER_BYTES = 5;
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        const TlsServer server(TlsServer::Behaviour::TRICKLE_HANDSHAKE, true, 5s);
        const auto request =
            HttpRequest::create(server.url(), method, std::chrono::milliseconds(WINDOW).count(), false);
        request->setBody("", pattern(1000));
        open(request);
        ASSERT_TRUE(runUntil([&] { return server.bytesSent() >= RECORD_HEADER_BYTES; }));
        advance(WINDOW - 1ms);
        ASSERT_TRUE(runUntil([&] { return server.bytesSent() >= RECORD_HEADER_BYTES + 23; }));
        runPending();
        EXPECT_EQ(status, std::nullopt);
        advance(1ms);
        EXPECT_EQ(finish(), TIMED_OUT);
        connection.reset();
        EXPECT_TRUE(runUntil([&] { return server.openConnections() == 0 && noThreadAtWork(); }));
    }
}

TEST_F(HttpConnectionTest, AConnectOrHandshakeThatNeverEndsLetsItsThreadAndSocketGoWhateverEndsIt)
{
    using Testing::ScriptedPhone::connect;
    using Testing::ScriptedPhone::Network;
    stopClock();
    TlsServer::trustInThisVm();
    // Longer than a test waits, so that only an end that reaches the step lets it go in time.
    constexpr auto WINDOW = 2min;
    // The socket's timeouts for the connect and for a read, which go by real time while the phone's clock stands.
    constexpr int SOCKET_TIMEOUT_MS = 500;
    enum class Step { CONNECT, HANDSHAKE };
    enum class End { WINDOW_OVER, CANCEL, FLIGHT_MODE, SOCKET_TIMEOUT };
    for (const auto step : {Step::CONNECT, Step::HANDSHAKE}) {
        for (const auto end : {End::WINDOW_OVER, End::CANCEL, End::FLIGHT_MODE, End::SOCKET_TIMEOUT}) {
            for (const char* method : {"GET", "POST"}) {
                SCOPED_TRACE(testing::Message()
                             << method << ", step " << static_cast<int>(step) << ", end " << static_cast<int>(end));
                std::optional<FullServer> full;
                std::optional<TlsServer> silent;
                if (step == Step::CONNECT)
                    full.emplace();
                else
                    silent.emplace(TlsServer::Behaviour::SILENT_HANDSHAKE);
                const std::uint16_t port = full ? full->port() : silent->port();
                const int timeoutMs = end == End::SOCKET_TIMEOUT
                                          ? SOCKET_TIMEOUT_MS
                                          : static_cast<int>(std::chrono::milliseconds(WINDOW).count());
                const auto request =
                    HttpRequest::create(full ? full->url("https") : silent->url(), method, timeoutMs, false);
                request->setBody("", pattern(1000));
                open(request);
                // The connect waits for an answer, or the client's hello has come and it waits in the handshake.
                ASSERT_TRUE(
                    runUntil([&] { return full ? connectionsTo(port, SYN_SENT) == 1 : silent->bytesReceived() > 0; }));
                if (end == End::WINDOW_OVER) {
                    ASSERT_TRUE(runUntil([&] {
                        advance(WINDOW);
                        return status.has_value();
                    }));
                    EXPECT_EQ(status, TIMED_OUT);
                }
                if (end == End::SOCKET_TIMEOUT) {
                    EXPECT_EQ(finish(), TIMED_OUT);
                }
                if (end == End::FLIGHT_MODE) {
                    connect(Network::NONE);
                    EXPECT_EQ(status, NO_CONNECTIVITY);
                }
                connection.reset();
                EXPECT_TRUE(runUntil([&] {
                    const bool closed = full ? connectionsTo(port, SYN_SENT) == 0 : silent->openConnections() == 0;
                    return closed && noThreadAtWork() && recordsHeld() == 0;
                }));
                connect(Network::WIFI);
            }
        }
    }
}

TEST_F(HttpConnectionTest, GetsAndPostsGoThroughTheJvmsProxyWithATunnelForHttps)
{
    TlsServer::trustInThisVm();
    const TlsServer secure(TlsServer::Behaviour::ANSWER);
    service.answer("proxied", "ok");
    // The next proxy is tried when the first cannot be reached, and the selector is told of the one that failed.
    for (const bool unreachableFirst : {false, true}) {
        SCOPED_TRACE(testing::Message() << "unreachable first " << unreachableFirst);
        const Testing::LoopbackProxy proxy(unreachableFirst);
        const std::string port = std::to_string(secure.port());
        for (const char* method : {"GET", "POST"}) {
            const std::string plain = service.url("proxied");
            for (const std::string& url : {plain, secure.url()}) {
                SCOPED_TRACE(method + (' ' + url));
                const auto request = HttpRequest::create(url, method, 30'000, false);
                request->setBody("", "body");
                open(request);
                EXPECT_EQ(finish(), 0);
                EXPECT_EQ(pieces, std::vector<std::string>{"ok"});
                pieces.clear();
                ASSERT_FALSE(proxy.requestLines().empty());
                if (url == plain) {
                    EXPECT_EQ(proxy.requestLines().back(), method + (' ' + plain) + " HTTP/1.1");
                    EXPECT_EQ(service.requests("proxied").back().method, method);
                } else {
                    EXPECT_EQ(proxy.requestLines().back(), "CONNECT 127.0.0.1:" + port + " HTTP/1.1");
                    EXPECT_TRUE(secure.heads().back().starts_with(method + std::string(" /tls HTTP/1.1\r\n")));
                }
            }
        }
        EXPECT_EQ(proxy.requestLines().size(), 4u);
        EXPECT_EQ(proxy.failuresTold(), unreachableFirst ? 4 : 0);
    }
}

TEST_F(HttpConnectionTest, TheServersCertificateIsJudgedByTheJvmsDefaultsAsTheJdksClientJudgesIt)
{
    TlsServer::trustInThisVm();
    const struct {
        bool rightHost;
        const char* verifier;
        bool answered;
    } cases[] = {
        {true, "DEFAULT", true}, {false, "DEFAULT", false}, {false, "ACCEPT", true},
        {true, "REFUSE", true},  {false, "REFUSE", false},
    };
    for (const auto& [rightHost, verifier, answered] : cases) {
        const TlsServer server(TlsServer::Behaviour::ANSWER, rightHost);
        TlsServer::useVerifier(verifier);
        for (const char* method : {"GET", "POST"}) {
            SCOPED_TRACE(testing::Message() << method << ", right host " << rightHost << ", verifier " << verifier);
            const auto request = HttpRequest::create(server.url(), method, 30'000, false);
            request->setBody("", "body");
            // Where the JDK's client refuses the server within the handshake, so does ours, and where it refuses it
            // only once the handshake is over, so does ours.
            const auto refusedInHandshake = [&](const std::function<void()>& exchange) {
                const int before = server.handshakesRefused();
                exchange();
                EXPECT_TRUE(runUntil([&] { return server.handshakesEnded() == server.connections(); }));
                return server.handshakesRefused() - before;
            };
            bool ours = false;
            bool jdks = false;
            const int oursRefused = refusedInHandshake([&] {
                open(request);
                ours = finish() == 0 && response && response->getStatusCode() == 200;
            });
            const int jdksRefused = refusedInHandshake([&] { jdks = server.jdkClientIsAnswered(); });
            EXPECT_EQ(ours, answered);
            EXPECT_EQ(ours, jdks);
            EXPECT_EQ(oursRefused, jdksRefused);
            response.reset();
        }
        const bool refused = !answered;
        EXPECT_EQ(server.heads().size(), refused ? 0u : 4u)
            << "a refused server is sent nothing; right host " << rightHost << ", verifier " << verifier << ": "
            << testing::PrintToString(server.heads());
    }
    TlsServer::useVerifier("DEFAULT");
}

TEST_F(HttpConnectionTest, AUrlOrHeaderThatWouldWriteLinesOfItsOwnIsRefusedBeforeAByteIsSent)
{
    // A header with a line break never gets this far: the request leaves it out. Other control characters do.
    const struct {
        std::string path;
        std::string headerName;
        std::string headerValue;
    } cases[] = {
        {"\r\nX-Injected: yes\r\n", "X-Note", "a"},
        {"?a=1 HTTP/1.1", "X-Note", "a"},
        {"\tb", "X-Note", "a"},
        {"", "X-Note", "a\x01"},
        {"", "X-Note", "a\x7f"},
        {"", "X Note", "a"},
        {"", "X-Note:", "a"},
    };
    for (const auto& [path, headerName, headerValue] : cases) {
        for (const char* method : {"GET", "POST"}) {
            SCOPED_TRACE(testing::Message()
                         << method << " " << testing::PrintToString(path + headerName + headerValue));
            DeafServer server;
            const auto request = HttpRequest::create(server.url() + path, method, 30'000, false);
            request->addHeader(headerName.c_str(), headerValue.c_str());
            open(request);
            EXPECT_LT(finish(), 0);
            EXPECT_FALSE(server.hasUnreadBytes()) << testing::PrintToString(server.peek());
        }
    }
}

TEST_F(HttpConnectionTest, APostRedirectedWithItsMethodIsSentAgainUnlessItsBodyWasStreamed)
{
    service.answer("moved-here", "here");
    for (const int redirect : {307, 308}) {
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(testing::Message() << redirect << ", streamed " << streamed);
            const int before = service.requestCount("moved-here");
            service.script("moved", Fault::reply(redirect, "", {{"Location", "/moved-here"}}), 1);
            open(upload(service.url("moved"), "the body", streamed, 30'000));
            EXPECT_EQ(finish(), 0);
            EXPECT_EQ(response->getStatusCode(), streamed ? redirect : 200);
            EXPECT_EQ(service.requestCount("moved-here"), before + (streamed ? 0 : 1));
            if (!streamed) {
                EXPECT_EQ(service.requests("moved-here").back().body, "the body");
            }
        }
    }
}

} // namespace
} // namespace Network
