// The interface of the registration tests' in-process server, shared by the server and the tests.
#pragma once

#include "platform/com/Unknown.h"

struct ITestServerThing : IUnknown {
    PRAVEL_UUID(ITestServerThing, "{22222222-0000-4000-8000-000000000001}");
    virtual LONG Answer() = 0;
};
