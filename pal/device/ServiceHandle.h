#pragma once

#include "pal/jni/Refs.h"

/// Java is given its address, and passes that back with every answer.
struct KDServiceVRL {
    void* owner = nullptr;
    Jni::GlobalRef<> object;
};
