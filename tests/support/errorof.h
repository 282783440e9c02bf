#pragma once
// The number of the VarnuError f throws, 0 when it throws none:
//   QCOMPARE(errorOf([&] { port.setSettings(",N,8,1"); }), ErrNo::InvalidPropertyValue);
#include "platform/varnuerror.h"

template <typename F> int errorOf(F f)
{
    try {
        f();
    } catch (const VarnuError& e) {
        return e.number;
    }
    return 0;
}
