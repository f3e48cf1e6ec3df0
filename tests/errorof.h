#pragma once
// The error number a call ends with (0 when it ends normally), for tests of the failures that
// go to the error report.
#include "engine/vezerror.h"

#include <functional>

inline int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const vez::VezError &e) {
        return e.number();
    }
    return 0;
}
