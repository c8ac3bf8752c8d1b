/*
 * Carries an HttpConnection's transfer over JNI to a Java object and brings that object's
 * callbacks back. HttpEngine's constructor looks up the Java methods, so it has to run before a
 * connection is created. The pal functions call Java through a record, whose address Java holds as
 * a jlong handle and hands back with each callback. Cancelling clears the record's connection
 * pointer, so later callbacks go nowhere, until releaseNative deletes the record.
 */
#include "pal/http/PALHttpConnection.h"

#include "pal/core/Clock.h"
#include "pal/core/Immortal.h"
#include "pal/http/HttpConnection.h"
#include "pal/http/HttpEngine.h"
#include "pal/jni/Jni.h"

#include <memory>

namespace Network {

// Once created, it lives until Java calls releaseNative. The connection is a plain pointer that
// keeps nothing alive; null means that the transfer was cancelled.
struct PALHttpConnection {
    HttpConnection* connection = nullptr;
    Jni::GlobalRef<> javaObject;
    bool bodyHasGap = false; ///< A piece could not be read, so nothing after it may pass for the body.
};

namespace {

constexpr int STATUS_COMPLETED = 0;
constexpr int STATUS_FAILED = -1;

// Follows the order of the arguments in palCreateHttpConnection: handle and time, two ints, method
// and URL, two booleans, the body, then names and values of the parameters and of the headers.
// Change both together, because JNI finds the method by this exact text.
constexpr const char* CREATE_SIGNATURE =
    "(JJIILjava/lang/String;Ljava/lang/String;ZZ[B[Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;"
    "[Ljava/lang/String;)Lvorlat/core/AbstractSyncConnection;";

// Filled by HttpEngine's constructor. Method ids are plain values that need no release, so the
// destructor drops only the class reference.
struct Bindings {
    Jni::GlobalRef<jclass> factory;
    jmethodID create = nullptr;
    jmethodID start = nullptr;
    jmethodID cancel = nullptr;
    jmethodID writeToBody = nullptr;
    jmethodID closeWrite = nullptr;
};

Bindings& bindings()
{
    return Pal::immortal<Bindings>();
}

struct JavaMap {
    Jni::LocalRef<jobjectArray> names;
    Jni::LocalRef<jobjectArray> values;
};

/// Cut at the first zero byte, as a C string would be.
std::string untilZero(const std::string& text)
{
    return text.substr(0, text.find('\0'));
}

JavaMap toJavaMap(JNIEnv* env, const StringMap& map)
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const auto& [name, value] : map) {
        names.push_back(untilZero(name));
        values.push_back(untilZero(value));
    }
    return {Jni::newArray(env, names), Jni::newArray(env, values)};
}

StringMap fromJavaMap(JNIEnv* env, jobjectArray names, jobjectArray values)
{
    StringMap map;
    // Arrays of unequal length are read up to the shorter one, so three names with two values give
    // at most two entries.
    const jsize count = std::min(Jni::lengthOf(env, names), Jni::lengthOf(env, values));
    for (jsize i = 0; i < count; ++i) {
        // An entry with a null name is skipped. When a name occurs twice, the later value replaces
        // the earlier one.
        if (const auto name = Jni::elementOf(env, names, i)) {
            map[Jni::toUtf8(env, static_cast<jstring>(name.get()))] =
                Jni::toUtf8(env, static_cast<jstring>(Jni::elementOf(env, values, i).get()));
        }
    }
    return map;
}

// Takes the length from the view, so zero bytes in a body survive, unlike in strings that go
// through untilZero.
Jni::LocalRef<jbyteArray> toJavaBytes(JNIEnv* env, std::string_view bytes)
{
    return Jni::newArray(env, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

/// Runs an export's body on the record's connection, which stays alive even if a callback releases it.
template <class Body>
void withConnection(jlong handle, Body body)
{
    Jni::guarded([&] {
        const auto* record = Jni::fromHandle<PALHttpConnection>(handle);
        if (record && record->connection)
            body(*record->connection->shared_from_this());
    });
}

} // namespace

HttpEngine::HttpEngine()
{
    Bindings& java = bindings();
    java.factory = Jni::GlobalRef(Jni::findClass("vorlat/core/SyncConnectionFactory"));
    Jni::callStatic(Jni::findClass("vorlat/core/HttpEngine"), "init", "()V");
    java.create = Jni::staticMethodIn(java.factory, "create", CREATE_SIGNATURE);

    const auto connection = Jni::findClass("vorlat/core/AbstractSyncConnection");
    java.start = Jni::methodIn(connection, "start", "()V");
    java.cancel = Jni::methodIn(connection, "cancel", "()V");
    java.writeToBody = Jni::methodIn(connection, "writeToBody", "([B)I");
    java.closeWrite = Jni::methodIn(connection, "closeWrite", "()V");
}

HttpEngine::~HttpEngine()
{
    bindings().factory.reset();
}

PALHttpConnection* palCreateHttpConnection(HttpConnection* connection, const HttpRequest& request)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    if (!env)
        return nullptr;

    auto record = std::make_unique<PALHttpConnection>();
    record->connection = connection;
    const JavaMap params = toJavaMap(env, request.getAdditionalParams());
    const JavaMap headers = toJavaMap(env, request.getHeaders());
    record->javaObject = Jni::GlobalRef(Jni::callStatic<jobject>(
        bindings().factory, bindings().create, Jni::toHandle(record.get()), jlong{kdGetTimeUST()}, jint{0},
        jint{request.getTimeout()}, untilZero(request.getMethod()), untilZero(request.getUrl()),
        request.hasStreamedBody(), request.getFactoryFlag(), toJavaBytes(env, request.getBody()), params.names,
        params.values, headers.names, headers.values));
    // Without a Java object the unique_ptr frees the record on return; otherwise Java owns it from
    // here on.
    return record->javaObject ? record.release() : nullptr;
}

void palStartHttpConnection(PALHttpConnection* record)
{
    Jni::call(record->javaObject, bindings().start);
}

void palCancelHttpConnection(PALHttpConnection* record)
{
    // Cleared before the call into Java, so that a callback made during the cancel finds no
    // connection. The reference moves to a local because Java may free the record once cancelled,
    // and the object must outlast the call.
    record->connection = nullptr;
    const Jni::GlobalRef<> javaObject = std::move(record->javaObject);
    Jni::call(javaObject, bindings().cancel);
}

int palHttpConnectionStreamWrite(PALHttpConnection* record, std::string_view bytes)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    // Both cases give -1, which a caller can tell from 0 bytes taken.
    if (!env || !record->javaObject)
        return -1;
    return Jni::call<jint>(record->javaObject, bindings().writeToBody, toJavaBytes(env, bytes));
}

void palHttpConnectionStreamClose(PALHttpConnection* record)
{
    Jni::call(record->javaObject, bindings().closeWrite);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_AbstractSyncConnection_didReceiveResponse(
    JNIEnv* env, jobject, jlong record, jint statusCode, jlong contentLength, jobjectArray names, jobjectArray values)
{
    withConnection(record, [&](HttpConnection& connection) {
        connection.onNativeRecieveResponse(
            HttpResponse::create(fromJavaMap(env, names, values), statusCode, static_cast<int>(contentLength)));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_AbstractSyncConnection_didReceiveBodyData(JNIEnv* env, jobject,
                                                                                             jlong record,
                                                                                             jbyteArray data,
                                                                                             jint offset, jint length)
{
    withConnection(record, [&](HttpConnection& connection) {
        bool& bodyHasGap = Jni::fromHandle<PALHttpConnection>(record)->bodyHasGap;
        // The flag is sticky, so a good piece after a bad one is dropped as well. The bound is a
        // subtraction because offset plus length could overflow: with 10 bytes, offset 4 and
        // length 7, 7 > 6 marks a gap.
        bodyHasGap = bodyHasGap || offset < 0 || length < 0 || length > Jni::lengthOf(env, data) - offset;
        if (bodyHasGap)
            return;
        auto chunk = vboost::make_shared<DataChunk>();
        chunk->bytes.resize(static_cast<std::size_t>(length));
        if (length > 0)
            env->GetByteArrayRegion(data, offset, length, reinterpret_cast<jbyte*>(chunk->bytes.data()));
        connection.onNativeRecieveDataChunk(chunk);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_AbstractSyncConnection_didBecomeWritable(JNIEnv*, jobject,
                                                                                            jlong record)
{
    withConnection(record, [](HttpConnection& connection) { connection.onNativeOutputStreamWritable(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_core_AbstractSyncConnection_didFinish(JNIEnv*, jobject, jlong record,
                                                                                    jint status)
{
    withConnection(record, [&](HttpConnection& connection) {
        const bool bodyHasGap = Jni::fromHandle<PALHttpConnection>(record)->bodyHasGap;
        // A transfer that Java calls completed counts as failed if a piece was lost: 0 becomes -1.
        // Other statuses pass unchanged.
        connection.onNativeFinish(status == STATUS_COMPLETED && bodyHasGap ? STATUS_FAILED : status);
    });
}

// Ends the record's life, so Java must not pass this handle to any export afterwards.
extern "C" JNIEXPORT void JNICALL Java_vorlat_core_AbstractSyncConnection_releaseNative(JNIEnv*, jobject, jlong record)
{
    Jni::guarded([&] { delete Jni::fromHandle<PALHttpConnection>(record); });
}

} // namespace Network
