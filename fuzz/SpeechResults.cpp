#include "common/src/util/Base64Coder.h"
#include "dictova/server/RecognizeRequest.h"
#include "fuzz/Fuzz.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As the header itself, and as the document inside it, which the fuzzer would hardly reach through Base64.
    const std::string_view text = IO::asText({data, size});
    for (const std::string& header : {std::string(text), Util::Base64Coder::encode(text)}) {
        if (const auto results = Dictova::RecognizeRequest::parseResults(header))
            (void)Dictova::Recognition::rank(*results, {});
    }
    return 0;
}
