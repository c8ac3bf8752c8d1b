#include "common/src/settings/UserState.h"

namespace {

constexpr int32_t FORMAT_VERSION = 22;

} // namespace

UserState::UserState() : Serializable("userstate", "USRS", FORMAT_VERSION) {}

void UserState::reset()
{
    owners_.notify(&UserStateOwner::resetState);
}

bool UserState::read(IO::InputStream& in)
{
    bool sound = Serializable::read(in);
    owners_.forEach([&](const auto& owner) { sound = sound && owner->readState(in); });
    return sound;
}

void UserState::write(IO::OutputStream& out) const
{
    Serializable::write(out);
    owners_.forEach([&](const auto& owner) { owner->writeState(out); });
}
