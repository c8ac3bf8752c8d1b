/*
 * Checks that saved state is stable: a state reads the input and is written, and reading and
 * writing that result must give the same bytes again. This is done for the settings and for a user
 * state with one owner.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/settings/Settings.h"
#include "common/src/settings/UserState.h"
#include "fuzz/Fuzz.h"

#include <cstdlib>

namespace {

struct Owner final : UserStateOwner {
    void resetState() override { value = 0; }
    // A negative number is refused only after it has been stored, so it stays in value until
    // resetState().
    bool readState(IO::InputStream& in) override { return (value = in.readInt()) >= 0; }
    void writeState(IO::OutputStream& out) const override { out.writeInt(value); }

    int32_t value = 0;
};

/// What a state writes after reading the bytes.
IO::Bytes rewritten(Util::Serializable& state, IO::ByteSpan bytes)
{
    IO::ByteArrayInputStream in(bytes);
    // The same object is used for both passes, so the second must not see what the first left
    // behind.
    state.reset();
    // A read that is refused or runs short falls back to the reset state, so half-read values are
    // not written.
    if (!state.read(in) || in.hasFailed())
        state.reset();
    IO::ByteArrayOutputStream out;
    state.write(out);
    return out.takeBytes();
}

/// Whatever was read, the file that is saved next loads as the same state.
void check(Util::Serializable& state, IO::ByteSpan bytes)
{
    const IO::Bytes saved = rewritten(state, bytes);
    // The comparison is with the first saved file and not with the input, which may have been
    // refused.
    if (rewritten(state, saved) != saved)
        std::abort();
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Settings settings;
    check(settings, {data, size});

    const auto owner = vboost::make_shared<Owner>();
    UserState userState;
    userState.addOwner(owner);
    check(userState, {data, size});
    return 0;
}
