#pragma once

#include "common/src/io/Serializable.h"
#include "pal/core/ListenerList.h"

/// Has a record in the user state. Records carry no length, so an owner reads exactly what it writes.
class UserStateOwner {
public:
    virtual ~UserStateOwner() = default;

    virtual void resetState() = 0;
    virtual bool readState(IO::InputStream& in) = 0;
    virtual void writeState(IO::OutputStream& out) const = 0;
};

/// Where the user left the map: its owners' records in order of registration, kept in "/data/userstate".
/// When one record cannot be read, every owner is reset. Main thread only.
class UserState final : public Util::Serializable {
public:
    UserState();

    void addOwner(const vboost::weak_ptr<UserStateOwner>& owner) { owners_.addOnce(owner); }

    void reset() override;
    bool read(IO::InputStream& in) override;
    void write(IO::OutputStream& out) const override;

private:
    Pal::SnapshotWeakListenerList<UserStateOwner> owners_;
};
