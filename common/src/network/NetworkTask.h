#pragma once

#include "pal/core/SizeCap.h"
#include "pal/http/HttpResponse.h"

#include <vector>

namespace Network {

class NetworkTaskWriter;

/// The two endings of a task that are neither an HTTP status code nor an ordinary (negative) transport error. The
/// connection adds a third, HttpConnection::STATUS_BODY_TOO_LARGE.
constexpr int STATUS_NO_CONNECTIVITY = -0x40000001;
constexpr int STATUS_TASK_TIMED_OUT = -0x40000002;

/// The HTTP status codes that requests tell apart.
enum HttpStatus : int {
    HTTP_OK = 200,
    HTTP_ACCEPTED = 202,
    HTTP_NO_CONTENT = 204,
    HTTP_PARTIAL_CONTENT = 206,
    HTTP_MULTIPLE_CHOICES = 300,
    HTTP_NOT_MODIFIED = 304,
    HTTP_BAD_REQUEST = 400,
    HTTP_UNAUTHORIZED = 401,
    HTTP_FORBIDDEN = 403,
    HTTP_NOT_FOUND = 404,
    HTTP_REQUEST_TIMEOUT = 408,
    HTTP_CONFLICT = 409,
    HTTP_RANGE_NOT_SATISFIABLE = 416,
    HTTP_INTERNAL_SERVER_ERROR = 500,
};

constexpr bool isSuccess(int status)
{
    return status >= HTTP_OK && status < HTTP_MULTIPLE_CHOICES;
}

/// What getPriority() returns. Only the top priority may run beyond the ordinary connection limit.
enum Priority : int { PRIORITY_LOW, PRIORITY_NORMAL, PRIORITY_HIGH, PRIORITY_TOP };

/// One exchange with a server, usually submitted through a NetworkTaskHolder. It is called on the thread that
/// submitted it, except that isReadyToPerform() and getPriority() may be asked on any thread.
/// See ServiceTask.h for the shapes that most requests have.
class NetworkTask {
public:
    /// The manager's record of a submission.
    class State {
    public:
        virtual ~State() = default;
    };

    virtual ~NetworkTask() = default;

    /// While false the task is held back; it is asked again whenever another task completes.
    [[nodiscard]] virtual bool isReadyToPerform() const = 0;
    [[nodiscard]] virtual int getPriority() const { return PRIORITY_NORMAL; }

    /// A new request for each attempt.
    [[nodiscard]] virtual vboost::shared_ptr<HttpRequest> issueRequest() const = 0;
    [[nodiscard]] virtual bool needToGatherStatistics() const { return true; }

    /// The most bytes that the body of an attempt may have: beyond it the transfer is cut off, and the attempt fails
    /// with HttpConnection::STATUS_BODY_TOO_LARGE, which is not retried. Each kind of reply names its own, far above
    /// its real size.
    [[nodiscard]] virtual Pal::SizeCap getReplyCap() const = 0;

    /// When false the body comes in one piece, just before the attempt ends: also the body of one that was cut short.
    [[nodiscard]] virtual bool recieveResponseBodyByParts() const { return false; }

    virtual void onResponseRecieved(vboost::shared_ptr<HttpResponse> /*response*/) {}

    /// Only the bodies of 2xx responses arrive.
    virtual void onBytesReceived(const std::vector<unsigned char>& bytes) = 0;

    /// The last attempt's HTTP status code; 0 when it had none; negative when it failed. Never called after a cancel.
    /// After STATUS_NO_CONNECTIVITY the task is run again when the network returns, and then finishes a second time,
    /// if its requester still holds it, or if the requester kept no reference to it when it handed it over.
    virtual void onFinished(int status) = 0;

    /// Between a failed attempt and the next.
    virtual void onRetried() {}

    /// Where a streamed body is written. New for each submission; null before the first.
    [[nodiscard]] const vboost::shared_ptr<NetworkTaskWriter>& getWriter() const { return writer_; }

protected:
    /// For the derived request's own use.
    bool responseParsed_ = false;

private:
    friend class NetworkManagerImpl;

    vboost::weak_ptr<State> state_;
    vboost::shared_ptr<NetworkTaskWriter> writer_;
};

} // namespace Network
