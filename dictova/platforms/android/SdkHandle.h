#pragma once

#include "dictova/Dictova.h"
#include "pal/jni/Jni.h"

namespace Dictova {

/// Runs an export's body with the SDK. A handle that is not the living SDK's gives the zero value.
template <class Body>
auto withSdk(jlong handle, Body body)
{
    return Jni::guarded([&] {
        Dictova* sdk = Dictova::existingInstance();
        return sdk && handle == Jni::toHandle(sdk) ? body(*sdk) : decltype(body(*sdk))();
    });
}

} // namespace Dictova
