#pragma once

#include "android/bridge/ThreadAffineHolder.h"
#include "pal/jni/Jni.h"
#include "pal/vboost/vboost.h"

/// The only owner of the handler that stands for a Java listener. Requests see the handler weakly, so a reply that
/// comes after the holder has gone calls nothing.
template <class Handler>
struct HandlerHolder : ThreadAffineHolder {
    explicit HandlerHolder(jobject listener) : handler(vboost::make_shared<Handler>(listener)) {}

    const vboost::shared_ptr<Handler> handler;
};
