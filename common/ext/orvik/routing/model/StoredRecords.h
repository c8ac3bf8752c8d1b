/*
 * Reads lists that are stored as a count and then the items, checking the count before the first
 * item and the stream before each one, so that damaged data ends the loop early.
 */
#pragma once

#include "common/src/io/Collections.h"
#include "pal/vboost/vboost.h"

namespace Orvik::Routing {

template <class Record>
vboost::shared_ptr<Record> readShared(IO::InputStream& in)
{
    auto record = vboost::make_shared<Record>();
    record->readFromStream(in);
    return record;
}

/// IO::readCount, except that a negative count is damage too.
inline size_t readStoredCount(IO::InputStream& in, size_t minItemBytes)
{
    const int32_t count = in.readInt();
    // Multiplied in 64 bits, so a huge count cannot wrap. At 4 bytes an item, 10 items need 40
    // bytes left.
    if (count >= 0 && count * static_cast<int64_t>(minItemBytes) <= in.available())
        return static_cast<size_t>(count);
    in.handleBadState();
    return 0;
}

template <class ReadItem>
auto readStoredList(IO::InputStream& in, ReadItem readItem)
{
    std::vector<decltype(readItem(in))> items;
    // An item type that can take fewer than four bytes would have good lists refused.
    for (size_t left = readStoredCount(in, sizeof(int32_t)); left > 0 && !in.hasFailed(); --left)
        items.push_back(readItem(in));
    return items;
}

inline std::vector<std::string> readStoredStrings(IO::InputStream& in)
{
    return readStoredList(in, [](IO::InputStream& stream) { return stream.readString(); });
}

} // namespace Orvik::Routing
