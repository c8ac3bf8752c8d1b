#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "android/bridge/JniUtils.h"
#include "android/search/AndroidLayerRequestStringProvider.h"
#include "android/search/HandlerHolder.h"
#include "common/src/io/Collections.h"
#include "search/GeoSearcher.h"

namespace {

using namespace GeoSearch;

class AndroidGeoSearchResultHandler final : public GeoSearchResultHandler {
public:
    explicit AndroidGeoSearchResultHandler(jobject listener)
        : listener_(listener)
        , onError_(Jni::methodOf(listener, "onError", "()V"))
        , handleSearchResult_(Jni::methodOf(listener, "handleSearchResult", "(Ljava/nio/ByteBuffer;)V"))
    {}

    void onError(int) override { Jni::call(listener_, onError_); }

    void handleSearchResult(vboost::shared_ptr<const GeoSearchResult> result, unsigned, unsigned) override
    {
        Jni::call(listener_, handleSearchResult_, recordForJava([&](auto& out) { result->writeToStream(out); }));
    }

private:
    Jni::GlobalRef<> listener_;
    jmethodID onError_;
    jmethodID handleSearchResult_;
};

struct GeoSearcherHolder final : HandlerHolder<AndroidGeoSearchResultHandler> {
    explicit GeoSearcherHolder(jobject listener) : HandlerHolder(listener) { searcher.setResultHandler(handler); }

    GeoSearcher searcher{AndroidLayerRequestStringProvider::get()};
};

template <class Body>
auto withSearcher(jlong handle, Body&& body)
{
    return JniUtils::withHandle<GeoSearcherHolder>(handle, [&](auto& holder) { return body(holder.searcher); });
}

GeoSearchContext readSearchContext(JNIEnv* env, jobject buffer)
{
    RecordFromJava in(env, buffer);
    return IO::readRecord<GeoSearchContext>(in);
}

GeoSearcher::Page pageAt(jint skipAddresses, jint skipOrganizations)
{
    return {static_cast<unsigned>(skipAddresses), static_cast<unsigned>(skipOrganizations)};
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeInit(JNIEnv* env, jobject,
                                                                                                 jobject listener)
{
    return newHolderOnCallingThread<GeoSearcherHolder>(env, listener, "GeoSearcher");
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeDestroy(JNIEnv*, jobject,
                                                                                                   jlong handle)
{
    JniUtils::withHandle<GeoSearcherHolder>(handle, [](const auto& holder) { holder.destroyLater(); });
}

extern "C" JNIEXPORT jint JNICALL
Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeGetGeoSearchMode(JNIEnv*, jobject, jlong handle)
{
    return withSearcher(handle, [](GeoSearcher& searcher) -> jint { return searcher.getGeoSearchMode(); });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeIsResultInitial(JNIEnv*, jobject, jlong handle)
{
    return withSearcher(handle, [](GeoSearcher& searcher) { return searcher.isResultInitial(); });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeClearSearchResults(JNIEnv*, jobject, jlong handle)
{
    withSearcher(handle, [](GeoSearcher& searcher) { searcher.clearSearchResults(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchWithQuery(
    JNIEnv* env, jobject, jlong handle, jstring query, jobject context, jint mode, jint skipAddresses,
    jint skipOrganizations)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchWithQueryAndContext(Jni::toUtf8(env, query), readSearchContext(env, context),
                                           static_cast<GeoSearchMode>(mode), pageAt(skipAddresses, skipOrganizations));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchAdditionalResults(
    JNIEnv* env, jobject, jlong handle, jstring query, jobject context, jint mode, jint skipAddresses,
    jint skipOrganizations)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchAdditionalResults(Jni::toUtf8(env, query), readSearchContext(env, context),
                                         static_cast<GeoSearchMode>(mode), pageAt(skipAddresses, skipOrganizations));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchNearbyOrganizations(
    JNIEnv* env, jobject, jlong handle, jobject context)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchNearbyOrganizationsWithContext(readSearchContext(env, context));
    });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchAdditionalNearbyOrganizations(JNIEnv* env, jobject,
                                                                                             jlong handle,
                                                                                             jobject context, jint skip)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchAdditionalNearbyOrganizations(readSearchContext(env, context), static_cast<unsigned>(skip));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchStreetBuildings(
    JNIEnv* env, jobject, jlong handle, jstring street, jobject context)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchStreetBuildings(Jni::toUtf8(env, street), readSearchContext(env, context));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchWithNewContext(
    JNIEnv* env, jobject, jlong handle, jstring query, jobject context, jint mode)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchWithNewContext(Jni::toUtf8(env, query), readSearchContext(env, context),
                                      static_cast<GeoSearchMode>(mode));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_GeoSearcher_nativeSearchByOid(
    JNIEnv* env, jobject, jlong handle, jstring oid, jobject context)
{
    withSearcher(handle, [&](GeoSearcher& searcher) {
        searcher.searchByOid(Jni::toUtf8(env, oid), {}, readSearchContext(env, context), {.resultCount = 0});
    });
}
