#include "android/bridge/JniUtils.h"
#include "android/offline/ManagerBinding.h"

namespace {

using CacheDownload::JobId;
using CacheDownload::Manager;
using CacheDownload::ManagerBinding;

/// What the handle points at.
using Owner = vboost::shared_ptr<ManagerBinding>;

template <class Body>
auto withBinding(jlong handle, Body body)
{
    return JniUtils::withHandle<Owner>(handle, [&](const Owner& binding) { return body(*binding); });
}

template <class Method, class... Args>
void command(jlong handle, Method method, Args... args)
{
    withBinding(handle, [&](ManagerBinding& binding) { (binding.manager().*method)(args...); });
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_nativeInit(JNIEnv*, jobject self,
                                                                                               jobject config)
{
    return Jni::guarded([&] { return Jni::toHandle(new Owner(vboost::make_shared<ManagerBinding>(self, config))); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_nativeDestroy(JNIEnv*, jobject,
                                                                                                 jlong handle)
{
    JniUtils::withHandle<Owner>(handle, [](Owner& binding) {
        binding->close();
        delete &binding;
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_updateConfig(JNIEnv*, jobject,
                                                                                                jlong handle,
                                                                                                jobject config)
{
    withBinding(handle, [&](ManagerBinding& binding) { binding.updateConfig(config); });
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_getMapList(JNIEnv*, jobject,
                                                                                                 jlong handle)
{
    return withBinding(handle, [](ManagerBinding& binding) { return binding.getMapList().release(); });
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_getInstalledMapList(JNIEnv*,
                                                                                                          jobject,
                                                                                                          jlong handle)
{
    return withBinding(handle, [](ManagerBinding& binding) { return binding.getInstalledMapList().release(); });
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_getActiveJobs(JNIEnv*, jobject,
                                                                                                    jlong handle)
{
    return withBinding(handle, [](ManagerBinding& binding) { return binding.getActiveJobs().release(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_updateMapList(JNIEnv*, jobject,
                                                                                                 jlong handle)
{
    command(handle, &Manager::updateMapList);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_clearInstalledMapList(JNIEnv*,
                                                                                                         jobject,
                                                                                                         jlong handle)
{
    command(handle, &Manager::clearInstalledMapList);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_grabUserCaches(JNIEnv*, jobject,
                                                                                                  jlong handle)
{
    command(handle, &Manager::grabUserCaches);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_pauseAll(JNIEnv*, jobject,
                                                                                            jlong handle)
{
    command(handle, &Manager::pauseAll);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_resumeDownloadJob(JNIEnv*, jobject,
                                                                                                     jlong handle,
                                                                                                     jint map,
                                                                                                     jint source)
{
    command(handle, &Manager::resumeDownloadJob, JobId{map, source});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_pauseDownloadJob(JNIEnv*, jobject,
                                                                                                    jlong handle,
                                                                                                    jint map,
                                                                                                    jint source)
{
    command(handle, &Manager::pauseDownloadJob, JobId{map, source});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_resumeCacheExtractingJob(
    JNIEnv*, jobject, jlong handle, jint map, jint source)
{
    command(handle, &Manager::resumeCacheExtractingJob, JobId{map, source});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_pauseCacheExtractingJob(
    JNIEnv*, jobject, jlong handle, jint map, jint source)
{
    command(handle, &Manager::pauseCacheExtractingJob, JobId{map, source});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_applyJob(JNIEnv*, jobject,
                                                                                            jlong handle, jint map,
                                                                                            jint source)
{
    command(handle, &Manager::applyJob, JobId{map, source});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_map_cachedownload_Manager_eraseJob(JNIEnv*, jobject,
                                                                                            jlong handle, jint map,
                                                                                            jint source)
{
    command(handle, &Manager::eraseJob, JobId{map, source});
}
