/*
 * Fills a report from a binary record, field by field in a fixed order. The first field that
 * cannot be read ends the reading by an exception, which the constructor catches and logs, so the
 * caller gets a partly filled report and no error.
 */
#include "common/src/statistics/feedback/FeedbackData.h"

#include "common/src/io/InputStream.h"
#include "common/src/util/Logger.h"

namespace Statistics::Feedback {
namespace {

IO::Bytes readBlock(IO::InputStream& in)
{
    // The length is checked before the allocation, since a count of -1 would turn into a huge
    // size_t.
    const int32_t count = in.readInt();
    if (count < 0 || count > in.available())
        throw IO::Exception();
    IO::Bytes block(static_cast<size_t>(count));
    in.read(block.data(), count);
    return block;
}

void readFields(IO::InputStream& in, FeedbackData& report)
{
    report.clientId = in.readInt();
    // The value is dropped, but it must be read to keep the later fields in step.
    in.readInt(); // Reserved.
    report.freeMemory = in.readLongLong();
    // Braces guarantee that the four reads run from left to right, which the arguments of a
    // function call would not. The view is assigned after all four, so one cut short keeps its
    // defaults entirely.
    if (in.readBool())
        report.mapView = {in.readInt(), in.readFloat(), in.readFloat(), in.readInt()};
    report.sendAutojams = in.readBool();
    report.heap = in.readLongLong();
    report.phoneMake = in.readString();
    report.phoneModel = in.readString();
    report.userComment = in.readString();
    report.voice = readBlock(in);
    in.readString(); // Reserved.
    report.reportUrl = in.readString();
    report.login = in.readString();
    report.screen = readBlock(in);
    report.build = in.readInt();
    report.logData = readBlock(in);
    report.reportClass = in.readString();
    report.voiceFrequency = in.readInt();
    report.oauthToken = in.readString();
}

} // namespace

FeedbackData::FeedbackData(IO::InputStream& record)
{
    record.enableExceptions();
    try {
        readFields(record, *this);
    } catch (const IO::Exception&) {
        Logger::log(Logger::LEVEL_WARNING, "The record of a user report is incomplete");
    }
}

} // namespace Statistics::Feedback
