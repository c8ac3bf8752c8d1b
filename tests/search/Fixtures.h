#pragma once

#include "common/src/io/MemoryStreams.h"
#include "tests/support/Checkout.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Texts.h"

using Testing::replaced;

/// A record spelt out field by field: `(Record() << 2 << "title" << true).bytes`.
struct Record {
    IO::Bytes bytes;

    template <class Value>
    Record& operator<<(Value value)
    {
        IO::ByteArrayOutputStream out;
        if constexpr (std::is_same_v<Value, bool>)
            out.writeBool(value);
        else if constexpr (std::is_same_v<Value, int>)
            out.writeInt(value);
        else if constexpr (std::is_same_v<Value, float>)
            out.writeFloat(value);
        else
            out.writeString(value);
        bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
        return *this;
    }
};

template <class Value>
IO::Bytes recordOf(const Value& value)
{
    IO::ByteArrayOutputStream out;
    value.writeToStream(out);
    return out.takeBytes();
}

/// A search reply with one street and one organisation that has everything.
inline std::string fullSearchReply()
{
    return Testing::readFile(Testing::sourceFolder() / "fuzz/seeds/search/full.xml");
}

/// A list of one review that has everything.
inline std::string fullReviewFeed()
{
    return Testing::readFile(Testing::sourceFolder() / "fuzz/seeds/reviews/feed.xml");
}
