/*
 * Feeds the input to the native code that reads records made by Java: settings, startup
 * parameters, routes, searches, widget requests and letter measures. The first byte picks a
 * function from USES and the rest is its record. Some functions pass the record to a JNI entry
 * point in a direct buffer, others decode it from a stream or read it in place. Work that they
 * leave queued is run on a shared host before the input is released.
 */
#include "android/search/AndroidLayerRequestStringProvider.h"
#include "common/ext/orvik/routing/RouteInfo.h"
#include "common/src/io/Collections.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/settings/Settings.h"
#include "fuzz/Fuzz.h"
#include "panoramas/JavaViewerPlatform.h"
#include "search/GeoSearchRequest.h"
#include "tests/support/Host.h"

#include <array>
#include <cstdlib>

extern "C" {
// These declarations have to be kept in step with the definitions by hand: C linkage leaves the
// parameters out of the symbol, so a mismatch would still link.
void Java_vorlat_vorlatorvik_OrvikSettings_doStore(JNIEnv*, jobject, jobject record);
void Java_vorlat_vorlatorvik_MapController_doSetExtraStartupParams(JNIEnv*, jobject, jobject record);
jlong Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeInit(JNIEnv*, jobject, jobject listener, jfloat scale);
void Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetLayer(JNIEnv*, jobject, jstring path,
                                                                                   jint type, jobject record,
                                                                                   jstring stylesUrl, jlong handle);
void Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetDescriptions(JNIEnv*, jobject,
                                                                                          jobject record, jlong handle);
void Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeClose(JNIEnv*, jobject, jlong handle);
}

namespace {

using Record = std::span<std::uint8_t>;

// The buffer refers to the record's own memory and copies nothing, so the record must outlive
// every use of the buffer. Callers pass get() of the temporary reference, which lives until the
// end of the full call expression.
Jni::LocalRef<> bufferOf(JNIEnv* env, Record record)
{
    return {env, env->NewDirectByteBuffer(record.data(), static_cast<jlong>(record.size()))};
}

/// Whatever Java stores, the file that results must load.
void storeSettings(JNIEnv* env, Record record)
{
    Java_vorlat_vorlatorvik_OrvikSettings_doStore(env, nullptr, bufferOf(env, record).get());
    // A fresh object is loaded, so the check rests on what was stored and not on values still held
    // in memory.
    if (!Settings().load())
        std::abort();
}

void setStartupParams(JNIEnv* env, Record record)
{
    Java_vorlat_vorlatorvik_MapController_doSetExtraStartupParams(env, nullptr, bufferOf(env, record).get());
}

void askForRoute(JNIEnv*, Record record)
{
    using namespace Orvik::Routing;
    IO::ByteArrayInputStream in(record);
    const auto params = IO::readRecord<RouteBuildParams>(in);
    const auto request = vboost::make_shared<RouteRequest>(params.startPoint, params.endPoint, params.routeType,
                                                           params.extraData, params.routeCount);
    static_cast<void>(request->issueRequest());
}

void search(JNIEnv*, Record record)
{
    using namespace GeoSearch;
    IO::ByteArrayInputStream in(record);
    const auto context = IO::readRecord<GeoSearchContext>(in);
    // The mode comes from this list and not from the input, so every record that is read goes
    // through all three.
    for (const GeoSearchMode mode : {GSM_QUERY, GSM_STREET_BUILDINGS, GSM_OBJECT_BY_OID}) {
        const GeoSearchRequest request("mill", mode, context, /*initial=*/true, /*voice=*/false,
                                       AndroidLayerRequestStringProvider::get());
        static_cast<void>(request.issueRequest());
    }
}

/// The manager has no listener, and is closed before it could answer.
template <class Ask>
void askWidgetManager(JNIEnv* env, Ask ask)
{
    // The handle is valid only until the close below, so ask must use it at once and not keep it.
    const jlong manager = Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeInit(env, nullptr, nullptr, 1);
    ask(manager);
    Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeClose(env, nullptr, manager);
}

// The path and the type are fixed; only the record varies with the input.
void askForLayer(JNIEnv* env, Record record)
{
    constexpr jint AMONG_THE_RESOURCES = 1;
    askWidgetManager(env, [&](jlong manager) {
        Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetLayer(
            env, nullptr, Jni::toJava(env, "widgets/town_guide/").get(), AMONG_THE_RESOURCES,
            bufferOf(env, record).get(), nullptr, manager);
    });
}

void askForDescriptions(JNIEnv* env, Record record)
{
    askWidgetManager(env, [&](jlong manager) {
        Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetDescriptions(
            env, nullptr, bufferOf(env, record).get(), manager);
    });
}

void measureLetters(JNIEnv*, Record record)
{
    // As many letters as the record has bytes: the cap on the count is then no tighter than the record itself.
    StreetView::JavaViewerPlatform::readMeasures(record, record.size());
}

// The choice is the first byte modulo the seven entries, so 9 gives index 2, askForRoute.
// Reordering or inserting entries changes what saved inputs exercise. All the functions share one
// signature, even those that ignore the environment, because the array holds a single pointer
// type.
constexpr std::array USES{storeSettings, setStartupParams,   askForRoute,   search,
                          askForLayer,   askForDescriptions, measureLetters};

} // namespace

/// A byte that chooses one of the uses, then the record. Reviews and user reports have entry points of their own.
/// The application stays paused, so nothing is sent to a host that an input names.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Created at the first input and kept for the whole process, so its state carries over from
    // one input to the next.
    static Testing::Host host;
    if (size == 0)
        return 0;
    // A Record is a span of mutable bytes while the fuzzer's data is const, hence the copy. It
    // also keeps the memory behind the direct buffers alive until the pending work has run.
    IO::Bytes input(data, data + size);
    // An input of one byte gives an empty record.
    USES[input[0] % USES.size()](kdGetJNIEnvVRL(), Record(input).subspan(1));
    host.runPending();
    return 0;
}
