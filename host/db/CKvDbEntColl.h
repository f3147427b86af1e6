// CKvDbEntColl: the host's entity collection DoEntColl (IKvDbEntColl), also the piece list of display data.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvDbEntColl : public CKvHostObjectRoot, public CKvHostCollectionImpl<IKvDbEntColl> {
public:
    BEGIN_COM_MAP(CKvDbEntColl)
    COM_INTERFACE_ENTRY(IKvDbEntColl)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT Trans(IMatrix* i_ipMat) override;
};
