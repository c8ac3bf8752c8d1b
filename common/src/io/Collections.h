#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"

#include <iterator>
#include <optional>
#include <vector>

// Collections (a count, then the items) and optional values (a flag, then the value) in the record encoding.

namespace IO {

/// Reads a count, taking a negative one as 0. A count that the rest of the stream cannot hold, at `minItemBytes` an
/// item, is a short read and gives 0: the result is safe to allocate and loop by.
size_t readCount(InputStream& in, size_t minItemBytes = 1);

/// `readItem()` reads and returns one item. Stops at the first short read, after which `in.hasFailed()`.
template <class ReadItem>
auto readCollection(InputStream& in, size_t minItemBytes, ReadItem readItem)
{
    std::vector<decltype(readItem())> items;
    for (size_t left = readCount(in, minItemBytes); left > 0 && !in.hasFailed(); --left)
        items.push_back(readItem());
    return items;
}

/// `writeItem(item)` writes one item.
template <class Collection, class WriteItem>
void writeCollection(OutputStream& out, const Collection& items, WriteItem writeItem)
{
    out.writeInt(static_cast<int32_t>(std::size(items)));
    for (const auto& item : items)
        writeItem(item);
}

template <class ReadValue>
auto readOptional(InputStream& in, ReadValue readValue) -> std::optional<decltype(readValue())>
{
    if (!in.readBool())
        return std::nullopt;
    return readValue();
}

/// For anything that tests as a bool and dereferences: an optional or a pointer.
template <class Optional, class WriteValue>
void writeOptional(OutputStream& out, const Optional& value, WriteValue writeValue)
{
    out.writeBool(static_cast<bool>(value));
    if (value)
        writeValue(*value);
}

std::vector<std::string> readStrings(InputStream& in);
void writeStrings(OutputStream& out, const std::vector<std::string>& strings);
std::optional<std::string> readOptionalString(InputStream& in);
void writeOptionalString(OutputStream& out, const std::optional<std::string>& text);

// The same for records that have a writeToStream and a readFromStream.

/// The records may be held by value or through pointers.
template <class Collection>
void writeRecords(OutputStream& out, const Collection& records)
{
    writeCollection(out, records, [&](const auto& record) {
        if constexpr (requires { record->writeToStream(out); })
            record->writeToStream(out);
        else
            record.writeToStream(out);
    });
}

template <class Optional>
void writeOptionalRecord(OutputStream& out, const Optional& optional)
{
    writeOptional(out, optional, [&](const auto& record) { record.writeToStream(out); });
}

template <class Record>
Record readRecord(InputStream& in)
{
    Record record;
    record.readFromStream(in);
    return record;
}

template <class Record>
std::vector<Record> readRecords(InputStream& in)
{
    return readCollection(in, 1, [&] { return readRecord<Record>(in); });
}

template <class Record>
std::optional<Record> readOptionalRecord(InputStream& in)
{
    return readOptional(in, [&] { return readRecord<Record>(in); });
}

} // namespace IO
