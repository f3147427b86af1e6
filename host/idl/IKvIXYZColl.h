// IKvIXYZColl: the host's ordered point collection (MoIXYZColl), with the vocabulary of every host collection
// (IKvHostCollection.h: head and tail, positions, walking forward and backward, zero-based FindIndex). Points
// are held by reference, not copied. Conventions as in IXYZ.h.
#pragma once

#include "host/idl/IKvHostCollection.h"

struct IXYZ;

struct IKvIXYZColl : IKvHostCollection<IXYZ> {
    PRAVEL_UUID(IKvIXYZColl, "{BB906311-6D20-46FC-8A5D-55C94755BF0A}");

    // A new collection of new points with the same coordinates, in the same order.
    virtual HRESULT Clone(IKvIXYZColl** o_ppColl) = 0;

protected:
    ~IKvIXYZColl() = default;
};
