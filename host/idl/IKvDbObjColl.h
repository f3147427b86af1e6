// The host's collections of database objects: IKvDbObjColl (DoObjColl, any IKvDbObject) and IKvDbEntColl
// (DoEntColl, entities; also the piece list of display data). Conventions as in IKvHostCollection.h.
#pragma once

#include "host/idl/IKvHostCollection.h"

struct IKvDbObject;
struct IKvDbEntity;
struct IMatrix;

struct IKvDbObjColl : IKvHostCollection<IKvDbObject> {
    PRAVEL_UUID(IKvDbObjColl, "{6D06D42B-0B15-4A9B-A960-E3FD6EC554D3}");

protected:
    ~IKvDbObjColl() = default;
};

struct IKvDbEntColl : IKvHostCollection<IKvDbEntity> {
    PRAVEL_UUID(IKvDbEntColl, "{67B26CE1-B51B-453F-AF4D-E9C23813CC06}");

    // Transforms every entity by the matrix (IKvDbEntity::Trans), in collection order. Every entity is
    // transformed even when one fails; the first failure is returned. E_INVALIDARG for a null matrix.
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;

protected:
    ~IKvDbEntColl() = default;
};
