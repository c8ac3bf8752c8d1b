/*
 * Parses the input as a stored feedback report, and aborts if its voice, screen and log data
 * together outgrow the input.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/statistics/feedback/FeedbackData.h"
#include "fuzz/Fuzz.h"

#include <cstdlib>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IO::ByteArrayInputStream record(IO::ByteSpan(data, size));
    const Statistics::Feedback::FeedbackData report(record);
    if (report.voice.size() + report.screen.size() + report.logData.size() > size)
        std::abort();
    return 0;
}
