// IKvDbReltnColl (DoReltnColl): an ordered collection of relations (style references, reference points),
// filled by IKvDbObject::GetRelations. Conventions as in IKvHostCollection.h.
#pragma once

#include "host/idl/IKvHostCollection.h"

struct IKvDbRelation;

struct IKvDbReltnColl : IKvHostCollection<IKvDbRelation> {
    PRAVEL_UUID(IKvDbReltnColl, "{D02F15B2-1297-4BE9-955B-CEA64AB0283F}");

protected:
    ~IKvDbReltnColl() = default;
};
