// IKvDbDimPitch, the dual interface of the pitch (slope) symbol: the taper symbol's interface, to which it
// adds nothing; the class answers both.
#pragma once

#include "src/idl/IKvDbDimTaper.h"

struct IKvDbDimPitch : IKvDbDimTaper {
    PRAVEL_UUID(IKvDbDimPitch, "{D826BDD9-48CD-4B32-84CD-50D4DDF13321}");

protected:
    ~IKvDbDimPitch() = default;
};
