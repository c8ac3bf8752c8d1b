/*
 * Gives a Java object its own native collector for user reports. nativeInit makes it,
 * nativeCollectUserReport turns a Java record into feedback data and hands it over, and
 * nativeShutdown deletes it. When a send task is done, the collector's callback tells the Java
 * owner whether it succeeded and whether the queue is empty.
 */
#include "android/bridge/JniInputStream.h"
#include "android/bridge/JniUtils.h"
#include "common/src/statistics/feedback/FeedbackCollector.h"

namespace {

using Statistics::Feedback::FeedbackCollector;
using Statistics::Feedback::FeedbackData;

class AndroidFeedbackCollector {
public:
    explicit AndroidFeedbackCollector(jobject owner)
        : owner_(owner)
        , onSendTaskDone_(Jni::methodOf(owner, "onSendTaskDone", "(ZZ)V"))
        , collector_(
              vboost::make_shared<FeedbackCollector>(vboost::bind<&AndroidFeedbackCollector::onSendTaskDone>(this)))
    {}

    void collectUserReport(JNIEnv* env, jobject buffer)
    {
        RecordFromJava record(env, buffer);
        collector_->collectUserReport(vboost::make_shared<FeedbackData>(record));
    }

private:
    /// Java may destroy this object during the call.
    void onSendTaskDone(bool success, bool queueEmpty)
    {
        // local() gives the call a reference of its own, which outlasts owner_ if Java shuts this
        // object down meanwhile. No member may be touched after the call.
        Jni::call(owner_.local(), onSendTaskDone_, success, queueEmpty);
    }

    Jni::GlobalRef<> owner_;
    jmethodID onSendTaskDone_;
    // Declared last, so this reference is let go first, while the two members that the callback
    // reads still exist.
    vboost::shared_ptr<FeedbackCollector> collector_;
};

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_feedback_FeedbackCollector_nativeInit(JNIEnv*, jobject self)
{
    return Jni::guarded([&] { return Jni::toHandle(new AndroidFeedbackCollector(self)); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_feedback_FeedbackCollector_nativeCollectUserReport(JNIEnv* env, jobject,
                                                                                                 jlong handle,
                                                                                                 jobject record)
{
    JniUtils::withHandle<AndroidFeedbackCollector>(handle,
                                                   [&](auto& collector) { collector.collectUserReport(env, record); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_feedback_FeedbackCollector_nativeShutdown(JNIEnv*, jobject, jlong handle)
{
    // Deletes at once, so the handle must not be used again.
    Jni::guarded([&] { delete Jni::fromHandle<AndroidFeedbackCollector>(handle); });
}
