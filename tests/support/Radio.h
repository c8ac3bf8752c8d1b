#pragma once

#include "tests/support/Host.h"

namespace Testing {

/// Puts the phone on a network: "NONE", "WIFI" or "MOBILE".
inline void connectRadio(const char* network)
{
    const auto value = Jni::staticObjectField(Jni::findClass("phone/Radio$Network"), network, "Lphone/Radio$Network;");
    callHost("phone/Radio", "connect", "(Lphone/Radio$Network;)V", value);
}

} // namespace Testing
