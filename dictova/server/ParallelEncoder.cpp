#include "dictova/server/ParallelEncoder.h"

#include "common/src/tasking/FunctionTask.h"
#include "dictova/server/RecognizeRequest.h"

namespace Dictova {

ParallelEncoder::ParallelEncoder(vboost::shared_ptr<Sound::Encoder> encoder,
                                 vboost::shared_ptr<RecognizeRequest> request)
    : encoder_(std::move(encoder))
    , request_(std::move(request))
{}

ParallelEncoder::ParallelEncoder(vboost::shared_ptr<Sound::Encoder> encoder, Callback outputCallback)
    : encoder_(std::move(encoder))
    , outputCallback_(std::move(outputCallback))
{}

void ParallelEncoder::write(Sound::SoundDataBuffer::SharedPtr block)
{
    queue_.push_back(std::move(block));
    hasData_ = true;
    taskQueueStep();
}

void ParallelEncoder::closeWrite()
{
    closed_ = true;
    taskQueueStep();
}

void ParallelEncoder::cancel()
{
    // Between tasks there is nothing to stop, and the encoder carries on with what comes next.
    if (currentTask_.isEmpty())
        return;
    cancelled_ = true;
    currentTask_.cancel();
}

void ParallelEncoder::taskQueueStep()
{
    if (cancelled_ || !currentTask_.isEmpty())
        return;
    if (!queue_.empty()) {
        // A cancelled task may still be running when this object is gone, so it shares what it works on.
        auto encode = [encoder = encoder_, block = std::move(queue_.front())] { encoder->write(*block); };
        queue_.pop_front();
        currentTask_.submit(Tasking::makeTask(std::move(encode), [this] { taskDone(); }));
    } else if (closed_) {
        finish();
    }
}

void ParallelEncoder::taskDone()
{
    currentTask_.onFinished();
    if (request_)
        feedRequest();
    taskQueueStep();
}

void ParallelEncoder::finish()
{
    encoder_->closeWrite();
    if (request_) {
        feedRequest();
        return request_->close();
    }

    auto stream = vboost::make_shared<Sound::SoundDataBuffer>(encoder_->read(Sound::Encoder::ALL));
    if (!hasData_)
        stream->data.clear();
    if (const Callback callback = outputCallback_)
        callback(std::move(stream));
}

void ParallelEncoder::feedRequest()
{
    request_->write(encoder_->read(Sound::Encoder::ALL).data);
}

} // namespace Dictova
