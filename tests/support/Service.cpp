#include "tests/support/Service.h"

#include "tests/support/Host.h"

#include <array>

namespace Testing {

namespace {

constexpr const char* FAULT = "service/Fault";

// The array is a snapshot, so changes to the collection after toArray do not disturb the loop.
// Global references keep a long list from filling the VM's table of local ones.
std::vector<Jni::GlobalRef<>> elementsOf(Jni::Ref<> collection)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto array = Jni::call<jobjectArray>(collection, "toArray", "()[Ljava/lang/Object;");
    std::vector<Jni::GlobalRef<>> elements;
    for (jsize i = 0; i < Jni::lengthOf(env, array.get()); ++i)
        elements.emplace_back(Jni::elementOf(env, array.get(), i));
    return elements;
}

// The elements must be Java strings.
std::vector<std::string> textsOf(Jni::Ref<> collection)
{
    return Jni::toStrings(kdGetJNIEnvVRL(),
                          Jni::call<jobjectArray>(collection, "toArray", "()[Ljava/lang/Object;").get());
}

Jni::LocalRef<> requestsOf(Jni::Ref<> service, const std::string& path)
{
    return Jni::call<jobject>(service, "requests", "(Ljava/lang/String;)Ljava/util/List;", path);
}

// Copies everything into plain C++ values, so a test can compare them without further calls to
// Java.
SeenRequest copyOf(Jni::Ref<> request)
{
    SeenRequest seen;
    seen.method = Jni::call<std::string>(request, "method", "()Ljava/lang/String;");
    seen.target = Jni::call<std::string>(request, "target", "()Ljava/lang/String;");

    const auto query = Jni::call<jobject>(request, "query", "()Lservice/Parameters;");
    seen.parameterNames = textsOf(Jni::call<jobject>(query, "names", "()Ljava/util/List;"));
    // Of a repeated parameter just the first value is kept: when a query gives "a" the values 1
    // and 2, parameters["a"] is "1". The index needs at least one value for each listed name.
    for (const std::string& name : seen.parameterNames)
        seen.parameters[name] =
            textsOf(Jni::call<jobject>(query, "all", "(Ljava/lang/String;)Ljava/util/List;", name))[0];

    const auto headers = Jni::call<jobject>(request, "headers", "()Ljava/util/Map;");
    for (const std::string& name : textsOf(Jni::call<jobject>(headers, "keySet", "()Ljava/util/Set;")))
        seen.headers[name] = Jni::call<std::string>(request, "header", "(Ljava/lang/String;)Ljava/lang/String;", name);

    // The body comes over as bytes, so zeros and text that is not UTF-8 survive in the string.
    const auto body = Jni::toVector(kdGetJNIEnvVRL(), Jni::call<jbyteArray>(request, "body", "()[B").get());
    seen.body.assign(body.begin(), body.end());
    return seen;
}

// The body crosses as a byte array, since a Java string would alter bytes that are not valid text.
Jni::LocalRef<> responseOf(int status, std::string_view body, const std::map<std::string, std::string>& headers = {})
{
    const auto bytes = Jni::newArray(kdGetJNIEnvVRL(), std::vector<std::uint8_t>(body.begin(), body.end()));
    auto response = callHost<jobject>("service/Response", "of", "(I[B)Lservice/Response;", jint{status}, bytes);
    // withHeader hands back a response, which has to replace the one before, or the header would
    // be lost.
    for (const auto& [name, value] : headers)
        response = Jni::call<jobject>(response, "withHeader",
                                      "(Ljava/lang/String;Ljava/lang/String;)Lservice/Response;", name, value);
    return response;
}

// The marker lets a test tell a missing value from an empty one, and a failed comparison prints
// it.
std::string valueOrAbsent(const std::map<std::string, std::string>& values, const std::string& name)
{
    return values.contains(name) ? values.at(name) : "(absent)";
}

const char* behaviourName(TlsServer::Behaviour behaviour)
{
    // The behaviour's value is the index, so the order must follow the enum: the third entry,
    // STALL_IN_BODY, belongs to the value 2. A value past the end throws.
    static constexpr std::array<const char*, 5> NAMES = {"ANSWER", "STOP_READING", "STALL_IN_BODY", "TRICKLE_HANDSHAKE",
                                                         "SILENT_HANDSHAKE"};
    return NAMES.at(static_cast<std::size_t>(behaviour));
}

} // namespace

std::string SeenRequest::parameter(const std::string& name) const
{
    return valueOrAbsent(parameters, name);
}

std::string SeenRequest::header(const std::string& name) const
{
    return valueOrAbsent(headers, name);
}

// A reply with an empty body and no extra headers.
Fault Fault::status(int status)
{
    return reply(status, "");
}

Fault Fault::reply(int status, std::string_view body, const std::map<std::string, std::string>& headers)
{
    return Fault(
        callHost<jobject>(FAULT, "reply", "(Lservice/Response;)Lservice/Fault;", responseOf(status, body, headers)));
}

Fault Fault::cutBody(int bytes)
{
    return Fault(callHost<jobject>(FAULT, "cutBody", "(I)Lservice/Fault;", jint{bytes}));
}

Fault Fault::garbage()
{
    return Fault(callHost<jobject>(FAULT, "garbage", "()Lservice/Fault;"));
}

Fault Fault::redirect(const std::string& location)
{
    return Fault(callHost<jobject>(FAULT, "redirect", "(Ljava/lang/String;)Lservice/Fault;", location));
}

// The body goes out in a response with status 200, so the fault lies in the delivery alone.
Fault Fault::trickle(std::string_view body)
{
    return Fault(callHost<jobject>(FAULT, "trickle", "(Lservice/Response;)Lservice/Fault;", responseOf(200, body)));
}

Fault Fault::slowLine(int bytesPerSecond)
{
    return Fault(callHost<jobject>(FAULT, "slowLine", "(I)Lservice/Fault;", jint{bytesPerSecond}));
}

Fault Fault::endlessBody()
{
    return Fault(callHost<jobject>(FAULT, "endlessBody", "()Lservice/Fault;"));
}

Fault Fault::ignoreRange()
{
    return Fault(callHost<jobject>(FAULT, "ignoreRange", "()Lservice/Fault;"));
}

Fault Fault::stall()
{
    // JNI finds a method by its exact return type, so the signature says Stall here and in
    // stallAfter, where the other factories say Fault.
    return Fault(callHost<jobject>(FAULT, "stall", "()Lservice/Stall;"));
}

Fault Fault::stallAfter(int bytes)
{
    return Fault(callHost<jobject>(FAULT, "stallAfter", "(I)Lservice/Stall;", jint{bytes}));
}

// Stalls within a 200 response made of the given body, where the overload above passes no
// response.
Fault Fault::stallAfter(int bytes, std::string_view body)
{
    return Fault(callHost<jobject>(FAULT, "stallAfter", "(ILservice/Response;)Lservice/Stall;", jint{bytes},
                                   responseOf(200, body)));
}

// Asks the same Java object that script hands to the service, so the count and the releases
// concern the fault in use.
int Fault::waiting() const
{
    return Jni::call<jint>(fault_, "waiting", "()I");
}

void Fault::releaseOne() const
{
    Jni::call(fault_, "releaseOne", "()V");
}

void Fault::release() const
{
    Jni::call(fault_, "release", "()V");
}

// When this throws, the destructor does not run, so close is never called on a null reference.
Service::Service() : service_(Jni::newObject(Jni::findClass("service/MapService"), "()V"))
{
    if (!service_)
        throw std::runtime_error("cannot start the map service");
}

Service::~Service()
{
    Jni::call(service_, "close", "()V");
}

std::string Service::url(const std::string& path) const
{
    return Jni::call<std::string>(service_, "url", "(Ljava/lang/String;)Ljava/lang/String;", path);
}

std::string Service::startupHost() const
{
    return Jni::call<std::string>(service_, "startupHost", "()Ljava/lang/String;");
}

void Service::script(const std::string& path, const Fault& fault, int times)
{
    // Java takes the count before the fault. It returns an object, which the signature must name
    // although the result is dropped.
    Jni::call<jobject>(service_, "script", "(Ljava/lang/String;ILservice/Fault;)Lservice/Fault;", path, jint{times},
                       fault.fault_);
}

void Service::clearFaults(const std::string& path)
{
    Jni::call(service_, "clearFaults", "(Ljava/lang/String;)V", path);
}

void Service::answer(const std::string& path, std::string_view body, int status)
{
    // Removes what was scripted for the path before, so that no earlier fault comes ahead of the
    // new answer.
    clearFaults(path);
    script(path, Fault::reply(status, body));
}

std::vector<SeenRequest> Service::requests(const std::string& path) const
{
    std::vector<SeenRequest> seen;
    // The elements are global references of their own, so the Java list need not outlive the call
    // that reads it.
    for (const auto& request : elementsOf(requestsOf(service_, path)))
        seen.push_back(copyOf(request));
    return seen;
}

int Service::repliesBeingSent() const
{
    return Jni::call<jint>(service_, "repliesBeingSent", "()I");
}

int Service::requestCount(const std::string& path) const
{
    // Takes the size of the Java list without copying requests, which makes it cheap enough to
    // poll in runUntil.
    return Jni::call<jint>(requestsOf(service_, path), "size", "()I");
}

void Service::forgetRequests()
{
    Jni::call(service_, "forgetRequests", "()V");
}

std::vector<std::string> Service::refusals() const
{
    return textsOf(Jni::call<jobject>(service_, "refusals", "()Ljava/util/List;"));
}

// The result is a local reference, valid only on the calling thread; to keep it, make a global
// one.
Jni::LocalRef<> Service::endpoint(const char* className) const
{
    return Jni::call<jobject>(service_, "endpoint", "(Ljava/lang/Class;)Lservice/Endpoint;", Jni::findClass(className));
}

// The derived classes create the Java object and pass it in, so the check for null stands here
// once. The second argument completes the message, as in "cannot start the TLS server".
LoopbackServer::LoopbackServer(Jni::GlobalRef<> server, const char* what) : server_(std::move(server))
{
    if (!server_)
        throw std::runtime_error(std::string("cannot start ") + what);
}

// Closes the server for the derived classes too.
LoopbackServer::~LoopbackServer()
{
    Jni::call(server_, "close", "()V");
}

std::string LoopbackServer::url() const
{
    return Jni::call<std::string>(server_, "url", "()Ljava/lang/String;");
}

int LoopbackServer::connections() const
{
    // Looked up by name on the Java object, so a server class passed to this base needs methods
    // with these names and signatures.
    return Jni::call<jint>(server_, "connections", "()I");
}

int LoopbackServer::openConnections() const
{
    return Jni::call<jint>(server_, "openConnections", "()I");
}

int LoopbackServer::bytesSent() const
{
    return Jni::call<jint>(server_, "bytesSent", "()I");
}

// The J in the signature is a 64-bit long, so the milliseconds are passed as a jlong; a plain int
// would not match.
SlowHeadServer::SlowHeadServer(std::chrono::milliseconds perByte)
    : LoopbackServer(
          Jni::GlobalRef<>(Jni::newObject(Jni::findClass("service/SlowHeadServer"), "(J)V", jlong{perByte.count()})),
          "the slow head server")
{}

// The behaviour travels as text, which must be a name that the Java class knows. The order of the
// arguments is that of its constructor.
TlsServer::TlsServer(Behaviour behaviour, bool rightHost, std::chrono::milliseconds perByte)
    : LoopbackServer(Jni::GlobalRef<>(Jni::newObject(Jni::findClass("service/TlsServer"), "(Ljava/lang/String;ZJ)V",
                                                     std::string(behaviourName(behaviour)),
                                                     static_cast<jboolean>(rightHost), jlong{perByte.count()})),
                     "the TLS server")
{}

// A static call, as are the next two: none of them needs a running server, and what they change is
// not tied to one.
void TlsServer::trustInThisVm()
{
    callHost("service/TlsServer", "trustInThisVm", "()V");
}

void TlsServer::useVerifier(const std::string& kind)
{
    callHost("service/TlsServer", "useVerifier", "(Ljava/lang/String;)V", kind);
}

int TlsServer::threadsAtWork(const std::string& name)
{
    return callHost<jint>("service/TlsServer", "threadsAtWork", "(Ljava/lang/String;)I", name);
}

std::uint16_t TlsServer::port() const
{
    // Java has no unsigned 16-bit type and returns an int; port numbers end at 65535, so the cast
    // keeps them whole.
    return static_cast<std::uint16_t>(Jni::call<jint>(server_, "port", "()I"));
}

int TlsServer::bytesReceived() const
{
    return Jni::call<jint>(server_, "bytesReceived", "()I");
}

int TlsServer::handshakesEnded() const
{
    return Jni::call<jint>(server_, "handshakesEnded", "()I");
}

int TlsServer::handshakesRefused() const
{
    return Jni::call<jint>(server_, "handshakesRefused", "()I");
}

std::vector<std::string> TlsServer::heads() const
{
    return textsOf(Jni::call<jobject>(server_, "heads", "()Ljava/util/List;"));
}

bool TlsServer::jdkClientIsAnswered() const
{
    return Jni::call<bool>(server_, "jdkClientIsAnswered", "()Z");
}

// The Java object is created first and set up by a second call, so the check for null has to stand
// between them.
LoopbackProxy::LoopbackProxy(bool unreachableFirst)
    : proxy_(Jni::newObject(Jni::findClass("service/LoopbackProxy"), "()V"))
{
    if (!proxy_)
        throw std::runtime_error("cannot start the loopback proxy");
    Jni::call(proxy_, "useForEverything", "(Z)V", static_cast<jboolean>(unreachableFirst));
}

// The proxy has its own close, as it does not derive from LoopbackServer.
LoopbackProxy::~LoopbackProxy()
{
    Jni::call(proxy_, "close", "()V");
}

std::vector<std::string> LoopbackProxy::requestLines() const
{
    return textsOf(Jni::call<jobject>(proxy_, "requestLines", "()Ljava/util/List;"));
}

int LoopbackProxy::failuresTold() const
{
    return Jni::call<jint>(proxy_, "failuresTold", "()I");
}

} // namespace Testing
