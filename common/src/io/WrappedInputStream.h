#pragma once

#include "common/src/io/InputStream.h"
#include "pal/vboost/vboost.h"

namespace IO {

/// A window on another stream, whose position it moves and puts back when destroyed.
/// Reads are not cut at the window's end: callers read at most available() bytes.
class WrappedInputStream : public InputStream {
public:
    WrappedInputStream(vboost::shared_ptr<InputStream> inner, int64_t offset, int64_t length);
    ~WrappedInputStream() override;

    int64_t available() override { return length_ - position_; }
    int read(void* buffer, int size) override;
    int64_t tell() override { return position_; }
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

private:
    vboost::shared_ptr<InputStream> inner_;
    int64_t offset_;
    int64_t length_;
    int64_t position_ = 0;
    int64_t savedInnerPosition_;
};

} // namespace IO
