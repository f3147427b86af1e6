// IKvValueReceiver: the interface through which IKvDbEntityImpl::PassValueToObject hands a value to another
// object. Objects that take values this way answer it; any other object is refused. Not described in the
// type library.
#pragma once

#include "platform/com/Dispatch.h"

struct IKvValueReceiver : IDispatch {
    PRAVEL_UUID(IKvValueReceiver, "{E1012E74-7FB1-4832-A5B6-1F0DA06C5826}");

    virtual HRESULT ReceiveValue(LONG_PTR i_lValue) = 0;

protected:
    ~IKvValueReceiver() = default;
};
