/*
 * Carries review requests from Java to the engine and brings the answers back to one Java
 * listener. nativeInit makes the holder of the response handler. Each request export goes through
 * withCaller, which bundles that handler, the optional token and Java's user object into a
 * ReviewCaller. The answer arrives with the same user data, and the handler passes its object on
 * as the last argument, so several calls can be open on one listener. Reviews travel as records in
 * byte buffers in both directions. nativeDestroy must be the last call with a handle.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "android/bridge/JniUtils.h"
#include "android/search/HandlerHolder.h"
#include "common/src/io/Collections.h"
#include "search/reviews/ReviewController.h"

namespace {

using namespace GeoSearch;

/// The object by which Java matches an answer to its call.
struct JObjectWrapperUserData final : ReviewResponseHandler::UserData {
    explicit JObjectWrapperUserData(jobject user) : object(user) {}

    // Must be global: the local reference that Java passes in is valid only until the native call
    // returns, and the answer may come after that.
    Jni::GlobalRef<> object;
};

// Turns each answer into one call on the listener. It works only with user data of the type that
// withCaller makes, because call casts to that type without checking.
class AndroidReviewResponseHandler final : public ReviewResponseHandler {
public:
    explicit AndroidReviewResponseHandler(jobject listener) : listener_(listener) {}

    void onError(const UserDataPtr& user) override { call(onError_, user); }
    void onHandled(const UserDataPtr& user) override { call(onHandled_, user); }
    void onWillBeHandled(const UserDataPtr& user) override { call(onWillBeHandled_, user); }
    void onAlreadyReviewed(const UserDataPtr& user) override { call(onAlreadyReviewed_, user); }
    void onEmptyReviewList(const UserDataPtr& user) override { call(onEmptyReviewList_, user); }
    void onInvalidToken(const UserDataPtr& user) override { call(onInvalidToken_, user); }
    void onBlockedAccount(const UserDataPtr& user) override { call(onBlockedAccount_, user); }

    void onReviewObtained(const Review& review, const UserDataPtr& user) override
    {
        call(onReviewObtained_, user, recordForJava([&](auto& out) { review.writeToStream(out); }));
    }

    void onReviewsObtained(const std::vector<Review>& page, unsigned totalItemsCount, unsigned totalPagesCount,
                           const UserDataPtr& user) override
    {
        // Both totals go over as signed Java ints, as the II in the signature demands, so a count
        // above 2147483647 would arrive negative.
        call(onReviewsObtained_, user, recordForJava([&](auto& out) { IO::writeRecords(out, page); }),
             static_cast<jint>(totalItemsCount), static_cast<jint>(totalPagesCount));
    }

private:
    /// Every callback takes the user's object last.
    [[nodiscard]] jmethodID callback(const char* name, const std::string& firstParameters = {}) const
    {
        // With "Ljava/nio/ByteBuffer;II" this looks for
        // "(Ljava/nio/ByteBuffer;IILjava/lang/Object;)V", and without first parameters for
        // "(Ljava/lang/Object;)V". The temporary string lives until methodOf returns, so c_str()
        // stays valid for the lookup.
        return Jni::methodOf(listener_, name, ('(' + firstParameters + "Ljava/lang/Object;)V").c_str());
    }

    // The first arguments must agree in number, order and type with the first parameters named in
    // callback for the same method. The compiler does not tie the two together, so change both at
    // once.
    template <class... Args>
    void call(jmethodID method, const UserDataPtr& user, const Args&... firstArguments) const
    {
        Jni::call(listener_, method, firstArguments..., static_cast<const JObjectWrapperUserData&>(*user).object);
    }

    // Must stay ahead of the method ids: members are initialised in the order of declaration, and
    // the initialisers below read listener_ through callback.
    Jni::GlobalRef<> listener_;
    jmethodID onError_ = callback("onError");
    jmethodID onHandled_ = callback("onHandled");
    jmethodID onWillBeHandled_ = callback("onWillBeHandled");
    jmethodID onAlreadyReviewed_ = callback("onAlreadyReviewed");
    jmethodID onReviewObtained_ = callback("onReviewObtained", "Ljava/nio/ByteBuffer;");
    jmethodID onReviewsObtained_ = callback("onReviewsObtained", "Ljava/nio/ByteBuffer;II");
    jmethodID onEmptyReviewList_ = callback("onEmptyReviewList");
    jmethodID onInvalidToken_ = callback("onInvalidToken");
    jmethodID onBlockedAccount_ = callback("onBlockedAccount");
};

using ReviewControllerHolder = HandlerHolder<AndroidReviewResponseHandler>;

/// The body of an export that makes a request. A null token is none at all, unlike an empty one.
template <class Body>
void withCaller(JNIEnv* env, jlong handle, jobject user, jstring token, Body&& body)
{
    JniUtils::withHandle<ReviewControllerHolder>(handle, [&](const auto& holder) {
        // The user data is made anew for each call, so two open requests never share one wrapper,
        // even if Java passes the same object twice.
        body(ReviewCaller{.handler = holder.handler,
                          .oauthToken = token ? std::optional(Jni::toUtf8(env, token)) : std::nullopt,
                          .userData = vboost::make_shared<JObjectWrapperUserData>(user)});
    });
}

// Reads one review from Java's buffer. The result is an argument of the request, so reading is
// finished before the request starts; env and buffer are valid only during the JNI call and must
// not be kept for later.
Review readReview(JNIEnv* env, jobject buffer)
{
    RecordFromJava in(env, buffer);
    return IO::readRecord<Review>(in);
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeInit(JNIEnv* env,
                                                                                                      jobject,
                                                                                                      jobject listener)
{
    return newHolderOnCallingThread<ReviewControllerHolder>(env, listener, "ReviewController");
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeDestroy(JNIEnv*,
                                                                                                        jobject,
                                                                                                        jlong handle)
{
    // The holder is asked to go and is not deleted on the spot. Java must make no further request
    // with the handle.
    JniUtils::withHandle<ReviewControllerHolder>(handle, [](const auto& holder) { holder.destroyLater(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeSendReview(
    JNIEnv* env, jobject, jlong handle, jobject review, jobject user, jstring token)
{
    withCaller(env, handle, user, token,
               [&](const ReviewCaller& caller) { ReviewController::sendReview(readReview(env, review), caller); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeGetReview(
    JNIEnv* env, jobject, jlong handle, jstring oid, jobject user, jstring utcOffset, jstring token)
{
    // Java passes the user object between oid and utcOffset, while the engine takes the two texts
    // side by side. Both have the same type, so swapping them would still compile.
    withCaller(env, handle, user, token, [&](const ReviewCaller& caller) {
        ReviewController::getReview(Jni::toUtf8(env, oid), Jni::toUtf8(env, utcOffset), caller);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeGetReviews(
    JNIEnv* env, jobject, jlong handle, jstring oid, jint pageNumber, jint pageSize, jobject user, jstring utcOffset,
    jstring token)
{
    // Java must pass a page number and size of zero or more: the cast to unsigned would turn -1
    // into 4294967295.
    withCaller(env, handle, user, token, [&](const ReviewCaller& caller) {
        ReviewController::getReviews(Jni::toUtf8(env, oid), static_cast<unsigned>(pageNumber),
                                     static_cast<unsigned>(pageSize), Jni::toUtf8(env, utcOffset), caller);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeDeleteReview(
    JNIEnv* env, jobject, jlong handle, jstring reviewId, jobject user, jstring token)
{
    // Needs only the review's id, where sending and voting take the whole record.
    withCaller(env, handle, user, token,
               [&](const ReviewCaller& caller) { ReviewController::deleteReview(Jni::toUtf8(env, reviewId), caller); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReviewController_nativeVoteForReview(
    JNIEnv* env, jobject, jlong handle, jobject review, jint action, jobject user, jstring token)
{
    // The action is cast straight to the enum, so Java's numbers must equal the values of
    // VoteForReviewRequest::Action. Reordering the enum on one side alone would change what a vote
    // means.
    withCaller(env, handle, user, token, [&](const ReviewCaller& caller) {
        ReviewController::voteForReview(readReview(env, review), static_cast<VoteForReviewRequest::Action>(action),
                                        caller);
    });
}
